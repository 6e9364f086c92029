#include "search/search_results_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

#include "display/code_page_qt.h"
#include "platform/own_access_keys.h"
#include "search/search_hits.h"
#include "services/app_services.h"
#include "settings/profile.h"
#include "text/lum_doc.h"

namespace lum {

QPointer<CSearchResults> g_pResultsWindow;

namespace {

// The least size the window opens at, and the part of the screen it may take at most.
constexpr QSize kLeastSize(600, 300);
constexpr double kMostOfScreenWidth = 0.9;
constexpr double kMostOfScreenHeight = 0.8;
// Entries measured for the width; further ones rarely change it and would slow a large list.
constexpr std::size_t kMeasuredEntries = 2000;

QSize LargestSize(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize available = screen->availableGeometry().size();
    return QSize(static_cast<int>(available.width() * kMostOfScreenWidth),
                 static_cast<int>(available.height() * kMostOfScreenHeight));
}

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
    UseRememberedSize();
    AppendResults();

    connect(gotoButton, &QPushButton::clicked, this, &CSearchResults::Goto);
    connect(touchButton, &QPushButton::clicked, this, &CSearchResults::Touch);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_list, &QListWidget::itemActivated, this, [this] { Goto(); });
    g_pResultsWindow = this;
    GiveOwnAccessKeys(*this);
}

void CSearchResults::AppendResults() {
    const bool wasEmpty = m_entries.empty();
    std::vector<std::string> more = TakeResultEntries();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(more.size()));
    for (const std::string& entry : more)
        shown.push_back(ShownText(GuessCodePage(entry, CodePage::Ansi), entry));
    m_list->addItems(shown);
    const std::size_t first = m_entries.size();
    m_entries.insert(m_entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    if (wasEmpty && !m_entries.empty())
        m_list->setCurrentRow(0);
    for (std::size_t i = first; i < m_entries.size(); ++i)
        if (std::optional<HitLocation> location = ParseHitLine(m_entries[i]))
            m_files.insert(std::move(location->fileName));
    setWindowTitle(QString::fromStdString(ResultsCaption(m_entries.size(), m_files.size())));
    if (!UserSized())
        FitEntries(first);
}

void CSearchResults::UseRememberedSize() {
    IAppServices* app = AppServices();
    const int width = app ? app->AppProfile().GetInt(kSizeSection, kWidthKey, 0) : 0;
    const int height = app ? app->AppProfile().GetInt(kSizeSection, kHeightKey, 0) : 0;
    if (width > 0 && height > 0) {
        resize(QSize(width, height).boundedTo(LargestSize(*this)));
        m_sizeRemembered = true;
    } else {
        resize(kLeastSize);
    }
    m_givenSize = size();
}

void CSearchResults::FitEntries(std::size_t first) {
    const QFontMetrics metrics(m_list->font());
    for (std::size_t i = first; i < std::min(m_entries.size(), kMeasuredEntries); ++i)
        m_widestEntry = std::max(m_widestEntry, metrics.horizontalAdvance(m_list->item(static_cast<int>(i))->text()));
    const QSize fitted = FittedSize();
    if (fitted != size()) {
        resize(fitted);
        KeepOnScreen();
    }
    m_givenSize = size();
}

// A window that grew while shown may reach past the screen's edge; it moves back in.
void CSearchResults::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (!isVisible() || !screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

// The list's rows whole and all of them, with the label and the buttons around; never
// smaller than the window is, nor larger than most of the screen.
QSize CSearchResults::FittedSize() const {
    const int frame = 2 * m_list->frameWidth();
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    // Room for the item's own margins and the focus frame beside the text.
    const int textMargin = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 8;
    const QMargins margins = layout()->contentsMargins();
    const int around = layout()->sizeHint().height() - m_list->sizeHint().height();
    const QSize largest = LargestSize(*this);
    const int width = m_widestEntry + textMargin + frame + scrollBar + margins.left() + margins.right();
    // Lines wider than the screen leave a horizontal scroll bar under the rows.
    const int below = width > largest.width() ? scrollBar : 0;
    const QSize wanted(width, rowHeight * m_list->count() + frame + rowHeight / 2 + below + around);
    return wanted.expandedTo(kLeastSize).expandedTo(size()).boundedTo(largest);
}

// A size the user gave the window is the one the next windows open at.
void CSearchResults::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (size() == m_givenSize)
        return;
    if (IAppServices* app = AppServices()) {
        app->AppProfile().WriteInt(kSizeSection, kWidthKey, width());
        app->AppProfile().WriteInt(kSizeSection, kHeightKey, height());
    }
    m_givenSize = size();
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
    if (CLumDoc* doc = app->OpenDocumentFile(location->fileName))
        doc->RequestLine(static_cast<std::int32_t>(std::clamp<long>(location->line, 1, INT32_MAX)));
}

void CSearchResults::Touch() {
    if (const std::string* entry = SelectedEntry())
        if (std::optional<HitLocation> location = ParseHitLine(*entry))
            TouchFile(location->fileName);
}

}  // namespace lum
