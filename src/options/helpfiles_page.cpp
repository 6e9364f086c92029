/*
 * Edits, for each file extension, the list of help sources kept in m_working. Picking an extension
 * on the left runs ShowFiles, which rebuilds the right-hand list from m_working; the add and
 * delete handlers change m_working first and then call ShowFiles again. The widgets hold no data
 * of their own except that a row's text doubles as the extension key. OnSetActive must run before
 * the other handlers have anything to work on, and OnKillActive stores the result.
 */
#include "options/helpfiles_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "display/code_page_qt.h"
#include "options/add_extension_dialog.h"
#include "outline_help/help_lookup.h"
#include "outline_help/man_pages.h"
#include "platform/file_chooser.h"
#include "platform/user_interface.h"
#include "settings/profile.h"

namespace lum {
namespace {

// SelectedExtension turns a row's text back into a key with Bytes, so both directions must use the
// same code page.
QString Shown(std::string_view bytes) { return ShownText(CodePage::Ansi, bytes); }

// The sections the defaults give extension, as the dialog offers them.
QString DefaultSectionsFor(const std::string& extension) {
    // Kept in a named local because the view passed on below points into it. Everything after the
    // first colon is taken, so "x:3,2" would give "3,2"; without a colon the dialog starts out
    // empty.
    const std::string sources = DefaultHelpSourcesFor(extension);
    const std::size_t colon = sources.find(':');
    return Shown(colon == std::string::npos ? std::string_view() : std::string_view(sources).substr(colon + 1));
}
std::string Bytes(const QString& text) { return DocumentBytes(CodePage::Ansi, text); }

}  // namespace

// Returns nothing when the chooser is cancelled or answers with no path; of several paths only the
// first counts.
std::optional<std::string> ChooseHelpfile() {
    OpenNamesRequest request;
    request.title = "Select Helpfile";
    request.filters = {{"Helpfiles", "*.hlp"}};
    request.fileMustExist = true;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (!answer || answer->paths.empty())
        return std::nullopt;
    return answer->paths.front();
}

CHelpfiles::CHelpfiles(Profile& profile, QWidget* parent) : QWidget(parent), m_profile(profile) {
    setObjectName("helpfilesPage");
    m_extensions = new QListWidget(this);
    m_extensions->setObjectName("extensions");
    m_files = new QListWidget(this);
    m_files->setObjectName("helpfiles");
    auto* newExtension = new QPushButton("&New extension...", this);
    newExtension->setObjectName("newExtension");
    auto* add = new QPushButton("&Add helpfile...", this);
    add->setObjectName("addHelpfile");
    auto* addMan = new QPushButton("Add &man pages...", this);
    addMan->setObjectName("addManPages");
    auto* remove = new QPushButton("&Delete helpfile", this);
    remove->setObjectName("deleteHelpfile");

    auto* grid = new QGridLayout(this);
    auto* extensionsLabel = new QLabel("E&xtensions:", this);
    extensionsLabel->setBuddy(m_extensions);
    grid->addWidget(extensionsLabel, 0, 0);
    grid->addWidget(m_extensions, 1, 0);
    grid->addWidget(newExtension, 2, 0);
    auto* filesLabel = new QLabel("He&lpfiles:", this);
    filesLabel->setBuddy(m_files);
    grid->addWidget(filesLabel, 0, 1);
    grid->addWidget(m_files, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(addMan);
    buttons->addWidget(remove);
    grid->addLayout(buttons, 2, 1);

    // The row sent with the signal is ignored, since ShowFiles asks for the selected extension
    // itself.
    connect(m_extensions, &QListWidget::currentRowChanged, this, [this] { ShowFiles(); });
    connect(newExtension, &QPushButton::clicked, this, &CHelpfiles::OnNewExtension);
    connect(add, &QPushButton::clicked, this, &CHelpfiles::OnAddHelpfile);
    connect(addMan, &QPushButton::clicked, this, &CHelpfiles::OnAddManPages);
    connect(remove, &QPushButton::clicked, this, &CHelpfiles::OnDeleteHelpfile);
}

void CHelpfiles::OnSetActive() {
    // Comes first because both lists are filled from m_working. Whatever it held before is
    // replaced by the profile's contents.
    m_working.Load(m_profile);
    m_extensions->clear();
    for (const std::string& extension : m_working.Extensions())
        m_extensions->addItem(Shown(extension));
    m_extensions->setCurrentRow(m_extensions->count() ? 0 : -1);
    // Needed for an empty list: the row then stays at -1, no signal comes, and old files would
    // remain on show.
    ShowFiles();
}

// A failed write is only reported; there is no return value that could keep the user on the page.
void CHelpfiles::OnKillActive() {
    if (!m_working.Store(m_profile))
        ShowMessage("The profile could not be written.", MessageIcon::Exclamation);
}

void CHelpfiles::OnNewExtension() {
    std::optional<ExtensionEntry> added =
        AskExtensionEntry({"Add Helpfile", "&Helpfile:", 255, [] { return ChooseHelpfile(); }}, this);
    if (!added)
        return;
    // The key that comes back is used from here on, not the text typed. An empty one means there
    // is no row to show.
    std::string extension = m_working.AddExtension(ExtensionKey(added->extension), added->value);
    if (extension.empty())
        return;
    // The extension may be listed already. MatchFixedString ignores case, so "C" finds an existing
    // "c" and no second row is added.
    if (m_extensions->findItems(Shown(extension), Qt::MatchFixedString).isEmpty())
        m_extensions->addItem(Shown(extension));
    SelectExtension(extension);
}

void CHelpfiles::OnAddHelpfile() {
    std::string extension = SelectedExtension();
    // Asked before the chooser opens, so nobody picks a file that has no extension to go to.
    if (extension.empty()) {
        ShowMessage(kSelectExtensionFirstMessage, MessageIcon::Exclamation);
        return;
    }
    if (std::optional<std::string> file = ChooseHelpfile()) {
        m_working.AddFile(extension, *file);
        ShowFiles();
    }
}

void CHelpfiles::OnAddManPages() {
    std::string extension = SelectedExtension();
    if (extension.empty()) {
        ShowMessage(kSelectExtensionFirstMessage, MessageIcon::Exclamation);
        return;
    }
    bool ok = false;
    const QString sections =
        QInputDialog::getText(this, "Add Man Pages", "Sections, searched in this order:", QLineEdit::Normal,
                              DefaultSectionsFor(extension), &ok);
    // The flag tells Cancel from an empty text that was accepted; the latter goes on to
    // ManItemForSections and its message.
    if (!ok)
        return;
    std::optional<std::string> item = ManItemForSections(Bytes(sections));
    if (!item) {
        ShowMessage(kNoManSectionsMessage, MessageIcon::Exclamation);
        return;
    }
    m_working.AddFile(extension, *item);
    ShowFiles();
    // ShowFiles has just made row 0 current; this moves the selection to the last row.
    m_files->setCurrentRow(m_files->count() - 1);
}

void CHelpfiles::OnDeleteHelpfile() {
    int row = m_files->currentRow();
    if (row < 0)
        return;
    // ShowFiles adds the rows in the order of FilesOf, so the row number is also the index to
    // remove.
    if (m_working.RemoveFile(SelectedExtension(), static_cast<std::size_t>(row))) {
        ShowFiles();
        // Deleting row 2 of three files selects row 1, and deleting row 0 keeps row 0 current.
        // After the only file is gone the result is -1, no selection.
        m_files->setCurrentRow(row < m_files->count() ? row : m_files->count() - 1);
    }
}

void CHelpfiles::SelectExtension(const std::string& extension) {
    QList<QListWidgetItem*> found = m_extensions->findItems(Shown(extension), Qt::MatchFixedString);
    if (!found.isEmpty())
        m_extensions->setCurrentItem(found.front());
    // The list sends no signal when the extension was current already, yet its files may have
    // changed.
    ShowFiles();
}

void CHelpfiles::ShowFiles() {
    m_files->clear();
    for (const std::string& file : m_working.FilesOf(SelectedExtension()))
        m_files->addItem(Shown(file));
    if (m_files->count())
        m_files->setCurrentRow(0);
}

// Gives an empty string when no row is current; the two add handlers test for that before they go
// on.
std::string CHelpfiles::SelectedExtension() const {
    QListWidgetItem* item = m_extensions->currentItem();
    return item ? Bytes(item->text()) : std::string();
}

}  // namespace lum
