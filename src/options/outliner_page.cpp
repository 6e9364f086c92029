/*
 * Edits the outliner section of the profile through a working list of "EXT=library" strings.
 * Activating the page loads the list, the controls change only the list, and leaving the page
 * writes it back. List rows and m_entries are filled in the same order, and the selected row's
 * text is the key by which its entry is found. m_showing marks changes made by the code, so that
 * the widget signals they cause are ignored.
 */
#include "options/outliner_page.h"

#include "settings/ascii_case.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "display/code_page_qt.h"
#include "options/add_extension_dialog.h"
#include "outline_help/outliner_host.h"
#include "platform/user_interface.h"
#include "settings/profile.h"

namespace lum {
namespace {

// The entries hold bytes in the Ansi code page and the widgets hold QString; Shown and Bytes
// convert between the two.
QString Shown(std::string_view bytes) { return ShownText(CodePage::Ansi, bytes); }
std::string Bytes(const QString& text) { return DocumentBytes(CodePage::Ansi, text); }

// The views returned here and by ValueOf point into the entry, so they must not outlive it or a
// change to it. The first "=" splits: "C=a=b" gives "C" and "a=b". Without one, the whole entry is
// the key and the value is empty.
std::string_view KeyOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }
std::string_view ValueOf(std::string_view entry) {
    std::size_t equals = entry.find('=');
    return equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
}

}  // namespace

CSketch::CSketch(Profile& profile, QWidget* parent) : QWidget(parent), m_profile(profile) {
    setObjectName("outlinerPage");
    m_list = new QListWidget(this);
    m_list->setObjectName("extensions");
    m_library = new QLineEdit(this);
    m_library->setObjectName("outlineDll");
    m_library->setMaxLength(255);
    auto* add = new QPushButton("&Add", this);
    add->setObjectName("add");
    auto* remove = new QPushButton("&Delete", this);
    remove->setObjectName("delete");

    // Each label sits on its control, the list takes the page's height and the library
    // column keeps to the top, as on the other pages.
    auto* listLabel = new QLabel("E&xtensions:", this);
    listLabel->setBuddy(m_list);
    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto* libraryLabel = new QLabel("&Outline plug-in:", this);
    libraryLabel->setBuddy(m_library);
    auto* right = new QVBoxLayout;
    right->addWidget(libraryLabel);
    right->addWidget(m_library);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    right->addLayout(buttons);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(m_library, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
    connect(add, &QPushButton::clicked, this, &CSketch::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CSketch::OnDelete);
}

void CSketch::OnSetActive() {
    // Clearing and filling the list may move the current row while m_entries does not match it
    // yet; the flag holds ShowSelected back until Select(0).
    m_showing = true;
    m_list->clear();
    m_entries.clear();
    for (const std::string& key : m_profile.KeyNames(kOutlinerSection)) {
        m_list->addItem(Shown(key));
        m_entries.push_back(key + "=" + m_profile.GetString(kOutlinerSection, key));
    }
    m_showing = false;
    Select(0);
}

// Needs an OnSetActive before it: the list is emptied at the end, and a second call in a row would
// delete the section's keys and write nothing. Old keys go first, so that extensions deleted on
// the page disappear from the profile too. A failed write is reported but does not keep the page
// open.
void CSketch::OnKillActive() {
    Profile::Batch batch(m_profile);
    for (const std::string& key : m_profile.KeyNames(kOutlinerSection))
        m_profile.DeleteKey(kOutlinerSection, key);
    for (const std::string& entry : m_entries)
        m_profile.WriteString(kOutlinerSection, KeyOf(entry), ValueOf(entry));
    m_entries.clear();
    if (!batch.Ok())
        ShowMessage("The profile could not be written.", MessageIcon::Exclamation);
}

void CSketch::OnAdd() {
    std::optional<ExtensionEntry> added = AskExtensionEntry({"Add Outliner plug-in", "&Outliner:", 255, {}}, this);
    if (!added)
        return;
    std::string key = ExtensionKey(added->extension);
    std::string entry = key + "=" + added->value;
    // An extension already listed gets the new library rather than a second key.
    if (std::optional<std::size_t> existing = Find(key)) {
        m_entries[*existing] = entry;
        // The entry index serves as the row because both run in the same order. Even if that row
        // is already current, Select refills the library edit with the new value.
        Select(static_cast<int>(*existing));
        return;
    }
    m_entries.push_back(entry);
    m_showing = true;
    m_list->addItem(Shown(key));
    m_showing = false;
    Select(m_list->count() - 1);
}

void CSketch::OnDelete() {
    int row = m_list->currentRow();
    if (row < 0)
        return;
    // The entry is looked up by the text of the current item, so this must come before the item is
    // taken out.
    if (std::optional<std::size_t> entry = Find(SelectedExtension()))
        m_entries.erase(m_entries.begin() + static_cast<long>(*entry));
    m_showing = true;
    // takeItem hands the item over to the caller, which has to delete it.
    delete m_list->takeItem(row);
    m_showing = false;
    // Deleting row 2 selects row 1; deleting row 0 selects the row that moved up, or none if the
    // list is now empty.
    Select(row > 0 ? row - 1 : 0);
}

// A row past the end, such as 0 in an empty list, clears the selection. The signal is muted and
// ShowSelected called directly, because setting the row that is already current emits nothing.
void CSketch::Select(int row) {
    m_showing = true;
    m_list->setCurrentRow(row < m_list->count() ? row : -1);
    m_showing = false;
    ShowSelected();
}

void CSketch::ShowSelected() {
    if (m_showing)
        return;
    std::optional<std::size_t> entry = Find(SelectedExtension());
    // Without the flag, setText would run OnEditChanged and store the text back. A library longer
    // than the edit's 255 characters would then be cut in the entry merely by being selected.
    m_showing = true;
    m_library->setText(entry ? Shown(ValueOf(m_entries[*entry])) : QString());
    m_showing = false;
}

// Runs at each change of the text, so the entry is up to date whenever the page is left. Emptying
// the edit keeps the entry, as "EXT=" with no library.
void CSketch::OnEditChanged() {
    if (m_showing)
        return;
    std::string extension = SelectedExtension();
    // The key is copied into a new string before the assignment, since KeyOf only points into the
    // entry being replaced.
    if (std::optional<std::size_t> entry = Find(extension))
        m_entries[*entry] = std::string(KeyOf(m_entries[*entry])) + "=" + Bytes(m_library->text());
}

std::string CSketch::SelectedExtension() const {
    QListWidgetItem* item = m_list->currentItem();
    return item ? Bytes(item->text()) : std::string();
}

// Compares whole keys, so "C" does not find "CPP". With no row selected the name is empty and
// nothing is found, even if an entry has an empty key.
std::optional<std::size_t> CSketch::Find(std::string_view extension) const {
    if (extension.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::string_view key = KeyOf(m_entries[i]);
        if (SameAsciiName(key, extension))
            return i;
    }
    return std::nullopt;
}

}  // namespace lum
