/*
 * Shows the result of a help lookup in a single window. ShowHelpIndex reads the index first,
 * reports a problem or an empty result as a message, and replaces the current window only when
 * there are topics to show. The window is held in a shared QPointer slot, which
 * CurrentHelpIndexWindow reads as well. Closing the window deletes it, and the slot then becomes
 * null by itself.
 */
#include "outline_help/help_index_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/code_page_qt.h"
#include "outline_help/help_file.h"
#include "outline_help/help_lookup.h"
#include "platform/own_access_keys.h"
#include "platform/user_interface.h"

namespace lum {
namespace {

constexpr const char* kTopicsLabel = "&Topics:";

QPointer<CHelpIndexWindow>& HelpWindowSlot() {
    // Created on first use. It does not own the window: Qt clears it when the window is destroyed,
    // whether by closing, by its owner or by a new lookup.
    static QPointer<CHelpIndexWindow> window;
    return window;
}

// A help file without a help title is named by its file name, as a title bar would.
std::string WindowTitleFor(const std::string& file, const std::string& helpTitle) {
    // For "/help/api.hlp" rfind gives 5 and the name starts at 6. Without a slash, npos + 1 wraps
    // to 0 and the whole name is used.
    return helpTitle.empty() ? file.substr(file.rfind('/') + 1) : helpTitle;
}

}  // namespace

CHelpIndexWindow::CHelpIndexWindow(const std::string& file, const std::string& helpTitle, const std::string& word,
                                   const std::vector<std::string>& topics, QWidget* owner)
    : QWidget(owner, Qt::Window), m_file(file) {
    setObjectName("helpIndexWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ShownText(CodePage::Ansi, WindowTitleFor(file, helpTitle)));

    m_keyword = NewHelpKeywordField(word, this);
    m_topics = NewHelpTitleList(topics, "helpTopics", this);

    auto* form = new QFormLayout;
    auto* keywordLabel = new QLabel(kHelpKeywordLabel, this);
    keywordLabel->setBuddy(m_keyword);
    form->addRow(keywordLabel, m_keyword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so clicking it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* topicsLabel = new QLabel(kTopicsLabel, this);
    topicsLabel->setBuddy(m_topics);
    layout->addWidget(topicsLabel);
    layout->addWidget(m_topics);
    layout->addWidget(buttons);
    resize(420, 320);
    GiveOwnAccessKeys(*this);
}

QLineEdit* NewHelpKeywordField(const std::string& word, QWidget* parent) {
    auto* field = new QLineEdit(ShownText(CodePage::Ansi, word), parent);
    field->setObjectName("helpKeyword");
    field->setReadOnly(true);
    return field;
}

QListWidget* NewHelpTitleList(const std::vector<std::string>& titles, const char* objectName, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    for (const std::string& title : titles)
        list->addItem(ShownText(CodePage::Ansi, title));
    if (list->count() > 0)
        list->setCurrentRow(0);
    return list;
}

CHelpIndexWindow* ShowHelpIndex(const std::string& file, const std::string& word, QWidget* owner) {
    // Reading comes before the slot is touched, so a failed lookup leaves an earlier window open.
    const HelpIndex index = ReadHelpIndex(file, word);
    if (index.status != HelpIndex::Status::Ok) {
        ShowMessage(HelpIndexProblem(index.status), MessageIcon::None);
        return nullptr;
    }
    // An empty index would show nothing to go to: say so as a failed search does.
    if (index.topics.empty()) {
        ShowMessage(kNoHelpFoundMessage + word, MessageIcon::None);
        return nullptr;
    }
    QPointer<CHelpIndexWindow>& slot = HelpWindowSlot();
    // Deletes the old window at once; with an empty slot this does nothing. file, word and owner
    // are still used below, so they must not belong to the old window.
    delete slot.data();
    slot = new CHelpIndexWindow(file, index.helpTitle, word, index.topics, owner);
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot.data();
}

CHelpIndexWindow* CurrentHelpIndexWindow() { return HelpWindowSlot().data(); }

}  // namespace lum
