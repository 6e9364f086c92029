/*
 * Lists the commands with their keys and applies key changes to the Keymap in m_working. Each row
 * carries its command id, and the handlers go from the selected row to the id, change the map
 * through SetKeys and let ShowKeysOf rewrite the row. SetKeys may answer with a conflict, which is
 * shown through Refuse. The constructor leaves the key column blank, so OnSetActive has to run
 * before the page is of use. Options, profile and the map in use are touched only by OnOk.
 */
#include "options/keyboard_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/user_interface.h"
#include "resources/command_table.h"
#include "settings/options.h"
#include "settings/profile.h"

namespace lum {
namespace {

// The command id sits under this role in column 0. Rows are sorted by name, so their position says
// nothing about the command.
constexpr int kIdRole = Qt::UserRole;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The name a person knows the command by: its menu item, else its short name.
QString CommandName(const CommandInfo& info) {
    return Text(info.menuText.empty() ? std::string(ShortName(info)) : PlainMenuText(info));
}

// Commands a person gives keys to: those with a name, not the program's own messages.
bool IsOffered(const CommandInfo& info) { return !ShortName(info).empty() && info.id != 0; }

// The keys that differ from base, as SetAllKeys takes them.
std::vector<std::pair<int, std::vector<KeyChord>>> OwnKeys(const Keymap& map, const Keymap& base) {
    // A command that differs goes in with its whole list: if the base has F5 and the map F5 and
    // F9, both are recorded. A command whose keys were all removed differs too and is recorded
    // with an empty list.
    std::vector<std::pair<int, std::vector<KeyChord>>> own;
    for (const CommandInfo& info : CommandTable())
        if (map.KeysOf(info.id) != base.KeysOf(info.id))
            own.emplace_back(info.id, map.KeysOf(info.id));
    return own;
}

void Refuse(const std::string& text) {
    Ui().MessageBox(text, "Keyboard", MessageIcon::Exclamation, MessageButtons::Ok);
}

}  // namespace

CKeyboardPage::CKeyboardPage(Profile& profile, QWidget* parent)
    : QWidget(parent), m_profile(profile), m_working(KeymapInUse()) {
    setObjectName("keyboardPage");
    m_keymap = new QComboBox(this);
    m_keymap->setObjectName("keymap");
    // The kind is stored with the row and read back from there, so the order of the rows carries
    // no meaning.
    for (KeymapKind kind : Keymaps())
        m_keymap->addItem(Text(KeymapName(kind)), static_cast<int>(kind));
    m_commands = new QTreeWidget(this);
    m_commands->setObjectName("commands");
    m_commands->setColumnCount(2);
    m_commands->setHeaderLabels({"Command", "Keys"});
    m_commands->setRootIsDecorated(false);
    m_commands->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_newKey = new QKeySequenceEdit(this);
    m_newKey->setObjectName("newKey");
    m_add = new QPushButton("&Add key", this);
    m_add->setObjectName("addKey");
    m_remove = new QPushButton("&Remove keys", this);
    m_remove->setObjectName("removeKeys");
    m_default = new QPushButton("&Default keys", this);
    m_default->setObjectName("defaultKeys");

    auto* keymapLabel = new QLabel("&Keymap:", this);
    keymapLabel->setBuddy(m_keymap);
    auto* commandsLabel = new QLabel("Co&mmands:", this);
    commandsLabel->setBuddy(m_commands);
    auto* newKeyLabel = new QLabel("Press a &new key:", this);
    // The edit takes the keys in a line edit of its own, which is what the letter must reach.
    auto* newKeyLine = m_newKey->findChild<QLineEdit*>();
    // Falls back on the edit itself if no line edit is found; the cast gives both branches a
    // common type.
    newKeyLabel->setBuddy(newKeyLine ? static_cast<QWidget*>(newKeyLine) : m_newKey);
    auto* top = new QHBoxLayout;
    top->addWidget(keymapLabel);
    top->addWidget(m_keymap);
    top->addStretch();
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(newKeyLabel);
    keyRow->addWidget(m_newKey, 1);
    keyRow->addWidget(m_add);
    keyRow->addWidget(m_remove);
    keyRow->addWidget(m_default);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(commandsLabel);
    layout->addWidget(m_commands, 1);
    layout->addLayout(keyRow);

    // activated is sent for a choice by the user only, so setCurrentIndex in OnSetActive does not
    // start a change of keymap.
    connect(m_keymap, &QComboBox::activated, this, &CKeyboardPage::OnKeymapChosen);
    connect(m_add, &QPushButton::clicked, this, &CKeyboardPage::OnAddKey);
    connect(m_remove, &QPushButton::clicked, this, &CKeyboardPage::OnRemoveKeys);
    connect(m_default, &QPushButton::clicked, this, &CKeyboardPage::OnDefaultKeys);
    connect(m_commands, &QTreeWidget::currentItemChanged, this, [this] { EnableButtons(); });
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, [this] { EnableButtons(); });
    FillCommands();
}

// Shows m_working as it stands and does not fetch the map in use again, so changes survive a visit
// to another page. OnKeymapChosen also uses it to redraw everything.
void CKeyboardPage::OnSetActive() {
    m_keymap->setCurrentIndex(m_keymap->findData(static_cast<int>(m_working.Kind())));
    for (int i = 0; i < m_commands->topLevelItemCount(); ++i)
        ShowKeysOf(m_commands->topLevelItem(i)->data(0, kIdRole).toInt());
    EnableButtons();
}

// The keymap's name and the keys section are stored separately: the name goes into g_options,
// while the keys are written through the profile.
void CKeyboardPage::OnOk() {
    g_options.m_keymap = std::string(KeymapName(m_working.Kind()));
    WriteKeysSection(m_profile, m_working);
    UseKeymap(m_working);
}

void CKeyboardPage::FillCommands() {
    for (const CommandInfo& info : CommandTable()) {
        // Id 0 is never listed, which leaves 0 free to mean "no command" in SelectedCommand.
        if (!IsOffered(info))
            continue;
        // The tree passed as parent owns the new row. The key column stays empty until ShowKeysOf
        // fills it.
        auto* item = new QTreeWidgetItem(m_commands, {CommandName(info), QString()});
        item->setData(0, kIdRole, info.id);
        item->setToolTip(0, Text(PromptText(info)));
    }
    m_commands->sortItems(0, Qt::AscendingOrder);
}

// Runs through all rows without stopping at the first match, so a command listed more than once is
// updated everywhere.
void CKeyboardPage::ShowKeysOf(int id) {
    for (int i = 0; i < m_commands->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_commands->topLevelItem(i);
        if (item->data(0, kIdRole).toInt() == id)
            item->setText(1, Text(m_working.KeyText(id)));
    }
}

void CKeyboardPage::EnableButtons() {
    const bool selected = SelectedCommand() != 0;
    // Adding needs both a command and a pressed key; the other two buttons need just the command.
    m_add->setEnabled(selected && !m_newKey->keySequence().isEmpty());
    m_remove->setEnabled(selected);
    m_default->setEnabled(selected);
}

int CKeyboardPage::SelectedCommand() const {
    QTreeWidgetItem* item = m_commands->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

// An id that is not listed leaves the selection alone.
void CKeyboardPage::SelectCommand(int id) {
    for (int i = 0; i < m_commands->topLevelItemCount(); ++i)
        if (m_commands->topLevelItem(i)->data(0, kIdRole).toInt() == id)
            m_commands->setCurrentItem(m_commands->topLevelItem(i));
}

// Also returns false, without a message, when no command is selected or no key has been pressed.
bool CKeyboardPage::OnAddKey() {
    const int id = SelectedCommand();
    const QKeySequence sequence = m_newKey->keySequence();
    if (id == 0 || sequence.isEmpty())
        return false;
    // A key of its own, not a sequence of keys: the first one pressed.
    const KeyChord chord = ChordOf(sequence[0].key(), sequence[0].keyboardModifiers());
    std::vector<KeyChord> keys = m_working.KeysOf(id);
    // SetKeys takes the complete list, so the new chord joins a copy of the present one: F5 plus a
    // pressed F9 is passed as both. A chord the command already has is not added twice and still
    // counts as success.
    if (std::find(keys.begin(), keys.end(), chord) == keys.end())
        keys.push_back(chord);
    // On a conflict the method ends before the edit is cleared, so the refused key stays visible.
    if (std::optional<KeyConflict> conflict = m_working.SetKeys(id, keys)) {
        Refuse(ConflictMessage(*conflict));
        return false;
    }
    // Clearing also signals a changed sequence, and EnableButtons then disables the Add button.
    m_newKey->clear();
    ShowKeysOf(id);
    return true;
}

void CKeyboardPage::OnRemoveKeys() {
    if (const int id = SelectedCommand()) {
        // The result is not looked at: an empty list claims no key that another command could
        // hold.
        m_working.SetKeys(id, {});
        ShowKeysOf(id);
    }
}

void CKeyboardPage::OnDefaultKeys() {
    const int id = SelectedCommand();
    if (id == 0)
        return;
    // A fresh map of the same kind supplies the keys without the user's changes.
    const std::vector<KeyChord> keys = Keymap(m_working.Kind()).KeysOf(id);
    // Even default keys can conflict: if F5 was taken from this command and given to another, it
    // is refused until that command gives it up.
    if (std::optional<KeyConflict> conflict = m_working.SetKeys(id, keys)) {
        Refuse(ConflictMessage(*conflict));
        return;
    }
    ShowKeysOf(id);
}

void CKeyboardPage::OnKeymapChosen(int index) {
    const auto kind = static_cast<KeymapKind>(m_keymap->itemData(index).toInt());
    // Choosing the current keymap again must not rebuild the map.
    if (kind == m_working.Kind())
        return;
    // The keys given on top of the old map go on top of the new one, as far as they fit.
    const auto own = OwnKeys(m_working, Keymap(m_working.Kind()));
    // Built beside m_working, whose own keys had to be collected before it is replaced below.
    Keymap chosen(kind);
    const std::vector<KeyConflict> conflicts = chosen.SetAllKeys(own);
    m_working = std::move(chosen);
    // Redraws before any message appears, so the page already shows the new map. The message only
    // informs; the change of keymap stands.
    OnSetActive();
    if (!conflicts.empty()) {
        std::string text = "Some of your own keys are taken in this keymap and were left out:";
        for (const KeyConflict& conflict : conflicts)
            text += "\n" + ConflictMessage(conflict);
        Refuse(text);
    }
}

}  // namespace lum
