/*
 * Lets the user pick one of several help titles found for a word. Ask builds the dialog, runs it
 * modally and returns the index of the picked title in the list it was given, or nothing.
 */
#include "outline_help/help_choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "outline_help/help_index_window.h"
#include "platform/dialog_fields.h"

namespace lum {
namespace {

constexpr const char* kChoiceCaption = "Search";
constexpr const char* kTitlesLabel = "&Found in these help files - Select one:";

}  // namespace

CHelpChoice::CHelpChoice(const std::string& word, const std::vector<std::string>& titles, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kChoiceCaption);
    setObjectName("helpChoiceDialog");
    QLineEdit* keyword = NewHelpKeywordField(word, this);
    m_titles = NewHelpTitleList(titles, "helpTitles", this);
    // A double click counts as OK; it reaches Ask through the same accepted result.
    connect(m_titles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* keywordLabel = new QLabel(kHelpKeywordLabel, this);
    keywordLabel->setBuddy(keyword);
    layout->addWidget(keywordLabel);
    layout->addWidget(keyword);
    auto* titlesLabel = new QLabel(kTitlesLabel, this);
    titlesLabel->setBuddy(m_titles);
    layout->addWidget(titlesLabel);
    layout->addWidget(m_titles);
    layout->addWidget(MakeOkCancelButtons(*this));
}

// Gives -1 while no title is selected.
int CHelpChoice::Chosen() const { return m_titles->currentRow(); }

std::optional<std::size_t> CHelpChoice::Ask(const std::string& word, const std::vector<std::string>& titles,
                                            QWidget* parent) {
    CHelpChoice dialog(word, titles, parent);
    // OK without a selected title is treated like Cancel. This also keeps -1 from reaching the
    // unsigned conversion below, where it would become a huge index.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0)
        return std::nullopt;
    return static_cast<std::size_t>(dialog.Chosen());
}

}  // namespace lum
