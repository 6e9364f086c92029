/*
 * Shows hit entries in a list and acts on the selected one. AppendResults takes the waiting
 * entries, decodes them for the list and keeps their bytes in m_entries, so one row number serves
 * both. Goto and Touch get the bytes of the row from SelectedEntry and let ParseHitLine split them
 * into file name and line number.
 */
#include "search/search_results_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

#include "display/qt_text.h"
#include "platform/own_access_keys.h"
#include "search/search_hits.h"
#include "services/app_services.h"
#include "text/lum_doc.h"

namespace lum {

QPointer<CSearchResults> g_pSearchResults;

namespace {

QPushButton* AddButton(QHBoxLayout* row, const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    // An auto-default button would become the dialog's default on getting the focus; without that,
    // Enter stays with Goto.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

CSearchResults::CSearchResults(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Search results"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("results"));
    m_list->setUniformItemSizes(true);  // many hits must not make the list slow to lay out
    // m_list must exist by now, since this fills it.
    AppendResults();

    auto* buttons = new QHBoxLayout;
    QPushButton* gotoButton = AddButton(buttons, "&Goto", "gotoButton");
    QPushButton* closeButton = AddButton(buttons, "Close", "closeButton");
    QPushButton* touchButton = AddButton(buttons, "&Touch", "touchButton");
    gotoButton->setDefault(true);
    buttons->addStretch();
    auto* listLabel = new QLabel(QStringLiteral("&Lines found:"));
    listLabel->setBuddy(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(600, 300);

    connect(gotoButton, &QPushButton::clicked, this, &CSearchResults::Goto);
    connect(touchButton, &QPushButton::clicked, this, &CSearchResults::Touch);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_list, &QListWidget::itemActivated, this, [this] { Goto(); });
    // A newer window takes the place of an older one here; the QPointer turns null when its window
    // is deleted.
    g_pSearchResults = this;
    GiveOwnAccessKeys(*this);
}

void CSearchResults::AppendResults() {
    const bool wasEmpty = m_entries.empty();
    std::vector<std::string> more = TakeResultEntries();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(more.size()));
    // Each entry is decoded by its own guess, as hits from different files can differ in encoding;
    // the file name is later read from the bytes, not from this text.
    for (const std::string& entry : more)
        shown.push_back(ShownText(GuessCodePage(entry, CodePage::Ansi), entry));
    m_list->addItems(shown);
    m_entries.insert(m_entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    // Only the first batch that brings entries selects row 0; later ones leave the user's
    // selection alone.
    if (wasEmpty && !m_entries.empty())
        m_list->setCurrentRow(0);
}

void CSearchResults::SelectEntry(int row) { m_list->setCurrentRow(row); }

const std::string* CSearchResults::SelectedEntry() const {
    const int row = m_list->currentRow();
    // A current row can be unselected, which counts as no entry. The row is tested first because
    // currentItem() is null without one.
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size() || !m_list->currentItem()->isSelected())
        return nullptr;
    // Points into m_entries, so it holds only until AppendResults next adds to the vector.
    return &m_entries[static_cast<std::size_t>(row)];
}

void CSearchResults::Goto() {
    const std::string* entry = SelectedEntry();
    if (!entry)
        return;
    std::optional<HitLocation> location = ParseHitLine(*entry);
    IAppServices* app = AppServices();
    if (!location || !app)
        return;
    // The window stays open so that the next hit is one double click away.
    if (CLumDoc* doc = app->OpenDocumentFile(location->m_fileName))
        doc->RequestLine(static_cast<std::int32_t>(std::clamp<long>(location->m_line, 1, INT32_MAX)));
}

void CSearchResults::Touch() {
    if (const std::string* entry = SelectedEntry())
        if (std::optional<HitLocation> location = ParseHitLine(*entry))
            TouchFile(location->m_fileName);
}

}  // namespace lum
