/*
 * Implements the Editor, Print and Extensions pages. They share one pattern: OnSetActive fills the
 * controls, and OnKillActive takes the values back, returning false when one is refused. The
 * Editor and Print pages edit g_options and g_printOptions, using tables that tie each check box
 * to a flag. The Extensions page edits its own copy of the file filters in m_entries, writes it to
 * the profile if something changed, and then reloads the filters in use from there.
 */
#include "options/options_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "display/code_page_qt.h"
#include "display/font_request.h"
#include "platform/user_interface.h"
#include "settings/app_settings.h"
#include "settings/extension_filters.h"
#include "settings/options.h"
#include "settings/print_options.h"
#include "settings/profile.h"

namespace lum {
namespace {

// A check box of a page and the flag of the holder it edits.
template <typename Holder>
struct CheckOption {
    const char* name;
    const char* text;
    // A pointer to member lets one loop load and another store all flags of a page, applied with
    // .* to the holder.
    bool Holder::*member;
};

// The order here is the order on the page and the index into m_checks: entry i belongs to
// m_checks[i]. A new row therefore needs no further code for loading and storing.
constexpr CheckOption<COptions> kEditorChecks[] = {
    {"autoIndent", "Automatic &indention", &COptions::m_autoIndent},
    {"notebookCursor", "&Notebook cursor", &COptions::m_notebookCursor},
    {"permanentFileList", "&Permanent file list", &COptions::m_permanentFileList},
    {"backup", "Create &backup", &COptions::m_backup},
    {"saveOnFocusLoss", "Save files when &losing focus", &COptions::m_saveOnFocusLoss},
    {"useBlanks", "Use bl&anks instead of tabs", &COptions::m_useBlanks},
    {"lineCutCopy", "&Enable line cut and copy", &COptions::m_lineCutCopy},
    {"restoreDesktop", "&Restore desktop", &COptions::m_restoreDesktop},
    {"smartIndent", "S&mart indentation", &COptions::m_smartIndent},
};

// Entry 0 has a special place: the constructor puts it above the "Syntax highlighting" box and the
// others inside it.
constexpr CheckOption<CPrintOptions> kPrintChecks[] = {
    {"printLineNumbers", "Print line &numbers", &CPrintOptions::m_printLineNumbers},
    {"printColor", "Use &color if possible", &CPrintOptions::m_printColor},
    {"printBold", "&Bold", &CPrintOptions::m_printBold},
    {"printItalic", "&Italic", &CPrintOptions::m_printItalic},
    {"printUnderline", "&Underline", &CPrintOptions::m_printUnderline},
};

// The position is the stored style: 0 is left, 1 centred, 2 right. Reordering the names would
// change the meaning of saved settings.
constexpr const char* kAlignmentNames[] = {"Left", "Center", "Right"};

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* NamedCheck(const char* name, const char* text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

QPushButton* NamedButton(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The number in edit when it lies in low..high; otherwise the range message, the focus on
// the edit and false.
bool TakeInteger(QLineEdit* edit, int low, int high, int& value) {
    // toInt clears the flag for empty text, for anything that is not a number and for a number too
    // large for int. With a range of 1 to 32, " 8 " is trimmed and accepted while "40" is refused.
    // value is written on success only.
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    if (ok && number >= low && number <= high) {
        value = number;
        return true;
    }
    ShowMessage("Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".",
                MessageIcon::Exclamation);
    edit->setFocus();
    // The whole text is selected so that typing replaces the refused entry.
    edit->selectAll();
    return false;
}

QComboBox* AlignmentCombo(const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const char* alignment : kAlignmentNames)
        combo->addItem(alignment);
    return combo;
}

// A hand-edited profile may hold any style; show those as "Left" and keep them unless
// the user picks another.
void ShowAlignment(QComboBox* combo, int style) { combo->setCurrentIndex(style >= 0 && style <= 2 ? style : 0); }
// A stored 7 is shown as "Left": with the combo untouched 7 comes back, and picking "Center" gives
// 1. A stored 2 changed to "Left" gives 0, because 2 was shown as itself.
int TakeAlignment(QComboBox* combo, int style) {
    const bool shownAsLeft = style < 0 || style > 2;
    return shownAsLeft && combo->currentIndex() == 0 ? style : combo->currentIndex();
}

// The settings hold bytes in the ANSI code page and the controls hold QString, so texts pass
// through this pair in both directions.
QString Shown(const std::string& bytes) { return ShownText(CodePage::Ansi, bytes); }
std::string Bytes(const QString& text) { return DocumentBytes(CodePage::Ansi, text); }

}  // namespace

// --- Editor -------------------------------------------------------------------------

CEditorPage::CEditorPage(QWidget* parent) : QWidget(parent) {
    setObjectName("editorPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_tabLength = NamedEdit("tabLength", this);
    form->addRow("&Tabulator length:", m_tabLength);
    layout->addLayout(form);

    for (const auto& check : kEditorChecks) {
        // Pushed in table order, which FillControls and OnKillActive rely on when they pair box i
        // with entry i.
        m_checks.push_back(NamedCheck(check.name, check.text, this));
        layout->addWidget(m_checks.back());
    }
    m_autoSave = NamedCheck("autoSave", "Automatic &save", this);
    m_every = new QLabel("e&very", this);
    m_autoSaveMinutes = NamedEdit("autoSaveMinutes", this);
    // The edit has no label of its own, so the mnemonic of "every" leads to it.
    m_every->setBuddy(m_autoSaveMinutes);
    m_minutes = new QLabel("minutes", this);
    auto* autoSave = new QHBoxLayout;
    autoSave->addWidget(m_autoSave);
    autoSave->addWidget(m_every);
    autoSave->addWidget(m_autoSaveMinutes);
    autoSave->addWidget(m_minutes);
    layout->addLayout(autoSave);
    connect(m_autoSave, &QCheckBox::toggled, this, &CEditorPage::EnableAutoSaveControls);

    auto* font = new QHBoxLayout;
    m_defaultFont = NamedEdit("defaultFont", this);
    // The name can be changed only through the font dialog, which supplies size and weight along
    // with it.
    m_defaultFont->setReadOnly(true);
    auto* fontLabel = new QLabel("Default &font:", this);
    fontLabel->setBuddy(m_defaultFont);
    font->addWidget(fontLabel);
    font->addWidget(m_defaultFont);
    QPushButton* change = NamedButton("changeFont", "C&hange...", this);
    font->addWidget(change);
    connect(change, &QPushButton::clicked, this, &CEditorPage::OnChangeFont);
    layout->addLayout(font);
    layout->addStretch();
}

void CEditorPage::OnSetActive() {
    // The font name in g_appSettings is the leading one; g_options gets a copy, which FillControls
    // then displays.
    g_options.m_defaultFontName = g_appSettings.m_fontName;
    FillControls();
}

void CEditorPage::FillControls() {
    m_tabLength->setText(QString::number(g_options.m_tabLength));
    m_autoSaveMinutes->setText(QString::number(g_options.m_autoSaveMinutes));
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(g_options.*kEditorChecks[i].member);
    m_autoSave->setChecked(g_options.m_autoSave);
    m_defaultFont->setText(Shown(g_options.m_defaultFontName));
    // toggled is sent only when the state changes. If the box already had the right state, the
    // minutes controls would otherwise not be brought into line with it.
    EnableAutoSaveControls();
}

void CEditorPage::EnableAutoSaveControls() {
    const bool on = m_autoSave->isChecked();
    m_every->setEnabled(on);
    m_autoSaveMinutes->setEnabled(on);
    m_minutes->setEnabled(on);
}

// On false, g_options is as it was, and TakeInteger has already shown the message and moved the
// focus. The font is not stored here, because OnChangeFont has done so by then.
bool CEditorPage::OnKillActive() {
    // Check both numbers before storing anything, so that a refusal leaves no half copy.
    int tabLength = 0;
    int minutes = 0;
    // The lower limits differ: 0 is refused as a tab length but accepted as the number of minutes
    // below.
    if (!TakeInteger(m_tabLength, 1, 32, tabLength))
        return false;
    if (!TakeInteger(m_autoSaveMinutes, 0, 60, minutes))
        return false;
    g_options.m_tabLength = tabLength;
    g_options.m_autoSaveMinutes = minutes;
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        g_options.*kEditorChecks[i].member = m_checks[i]->isChecked();
    g_options.m_autoSave = m_autoSave->isChecked();
    return true;
}

// Stores the chosen font in g_appSettings at once instead of waiting for OnKillActive. Cancelling
// the dialog changes nothing.
void CEditorPage::OnChangeFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, CreateRequestedFont(DefaultEditorFontRequest()), this, "Font");
    if (!ok)
        return;
    // QFontInfo describes the font actually found on the system, which can differ from the one
    // requested in the QFont.
    const QFontInfo info(font);
    g_appSettings.m_fontName = Bytes(info.family());
    // The height is kept as a negative pixel size: a 16-pixel font is stored as -16.
    g_appSettings.m_fontHeight = -info.pixelSize();
    g_appSettings.m_fontWeight = info.weight();  // Qt weights use the same 100..900 scale
    // 1 marks a fixed-pitch font, 2 any other.
    g_appSettings.m_fontFamily = info.fixedPitch() ? 1 : 2;
    g_options.m_defaultFontName = g_appSettings.m_fontName;
    FillControls();
}

// --- Print --------------------------------------------------------------------------

CPrintOptionsPage::CPrintOptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("printPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_header = NamedEdit("header", this);
    m_headerStyle = AlignmentCombo("headerStyle", this);
    m_footer = NamedEdit("footer", this);
    m_footerStyle = AlignmentCombo("footerStyle", this);
    form->addRow("&Header:", m_header);
    form->addRow("&Style:", m_headerStyle);
    form->addRow("&Footer:", m_footer);
    form->addRow("St&yle:", m_footerStyle);
    layout->addLayout(form);

    m_checks.push_back(NamedCheck(kPrintChecks[0].name, kPrintChecks[0].text, this));
    layout->addWidget(m_checks.back());
    auto* group = new QGroupBox("Syntax highlighting", this);
    auto* groupLayout = new QVBoxLayout(group);
    // Starts at 1 because entry 0 was placed above the group. m_checks still ends up in table
    // order, whichever parent a box has.
    for (std::size_t i = 1; i < std::size(kPrintChecks); ++i) {
        m_checks.push_back(NamedCheck(kPrintChecks[i].name, kPrintChecks[i].text, group));
        groupLayout->addWidget(m_checks.back());
    }
    layout->addWidget(group);
    layout->addStretch();
}

void CPrintOptionsPage::OnSetActive() {
    m_header->setText(Shown(g_printOptions.m_header));
    m_footer->setText(Shown(g_printOptions.m_footer));
    // The combo cannot show a style outside 0 to 2; TakeAlignment later decides whether such a
    // value is kept.
    ShowAlignment(m_headerStyle, g_printOptions.m_headerStyle);
    ShowAlignment(m_footerStyle, g_printOptions.m_footerStyle);
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(g_printOptions.*kPrintChecks[i].member);
}

// Returns true in every case: free texts, list choices and check boxes hold nothing that would
// need refusing.
bool CPrintOptionsPage::OnKillActive() {
    g_printOptions.m_header = Bytes(m_header->text());
    g_printOptions.m_footer = Bytes(m_footer->text());
    // The old style is passed in so that a value the combo could not show survives when the user
    // leaves it alone.
    g_printOptions.m_headerStyle = TakeAlignment(m_headerStyle, g_printOptions.m_headerStyle);
    g_printOptions.m_footerStyle = TakeAlignment(m_footerStyle, g_printOptions.m_footerStyle);
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        g_printOptions.*kPrintChecks[i].member = m_checks[i]->isChecked();
    return true;
}

// --- Extensions ---------------------------------------------------------------------

CExtensions::CExtensions(Profile& profile, QWidget* parent) : QWidget(parent), m_profile(profile) {
    setObjectName("extensionsPage");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel("Available e&xtensions:", this);
    left->addWidget(listLabel);
    m_list = new QListWidget(this);
    listLabel->setBuddy(m_list);
    m_list->setObjectName("extensions");
    left->addWidget(m_list);
    auto* form = new QFormLayout;
    m_description = NamedEdit("description", this);
    m_mask = NamedEdit("mask", this);
    // The same limit is applied to loaded texts in OnSetActive, so a field can hold what an entry
    // holds.
    m_description->setMaxLength(kMaxText);
    m_mask->setMaxLength(kMaxText);
    form->addRow("D&escription:", m_description);
    form->addRow("&Mask:", m_mask);
    left->addLayout(form);
    layout->addLayout(left);

    auto* buttons = new QVBoxLayout;
    struct Button {
        const char* name;
        const char* text;
        // connect accepts the member pointer directly, so a further button needs only another row
        // in the table.
        void (CExtensions::*handler)();
    };
    static constexpr Button kButtons[] = {
        {"moveUp", "Move &up", &CExtensions::OnMoveUp},
        {"moveDown", "Move &down", &CExtensions::OnMoveDown},
        {"addNew", "&Add new", &CExtensions::OnAddNew},
        {"delete", "De&lete", &CExtensions::OnDelete},
    };
    for (const Button& button : kButtons) {
        QPushButton* push = NamedButton(button.name, button.text, this);
        connect(push, &QPushButton::clicked, this, button.handler);
        buttons->addWidget(push);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // The row in the signal is dropped; ShowSelected reads the current row from the list.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    // textEdited is sent for typing but not for setText, so showing another entry does not count
    // as a change.
    connect(m_description, &QLineEdit::textEdited, this, &CExtensions::OnDescriptionEdited);
    connect(m_mask, &QLineEdit::textEdited, this, &CExtensions::OnMaskEdited);
}

void CExtensions::OnSetActive() {
    // While this flag is set, the two edit handlers ignore what they receive, so filling the page
    // is not taken for user input.
    m_showing = true;
    m_list->clear();
    m_entries.clear();
    for (const FileFilter& filter : g_appSettings.m_fileFilters) {
        // Filters beyond kMaxEntries are left out of the table.
        if (static_cast<int>(m_entries.size()) == kMaxEntries)
            break;
        // Longer texts from a hand-edited profile are cut to what the fields hold.
        FileFilter entry{filter.description.substr(0, kMaxText), filter.mask.substr(0, kMaxText)};
        // Row i of the list and m_entries[i] describe the same filter. The methods below depend on
        // this and change both together.
        m_list->addItem(Shown(entry.description));
        m_entries.push_back(std::move(entry));
    }
    m_showing = false;
    // With no filters the current row remains -1, and ShowSelected then empties both fields.
    Select(0);
}

void CExtensions::Select(int row) {
    m_list->setCurrentRow(row);
    // Called explicitly because the list sends no signal when the row was current already,
    // although its entry may be a different one now.
    ShowSelected();
}

void CExtensions::ShowSelected() {
    const int row = m_list->currentRow();
    m_showing = true;
    // Checked against m_entries rather than the list: adding and deleting change m_entries first,
    // and the list may report a row before the two match again.
    const bool any = row >= 0 && row < static_cast<int>(m_entries.size());
    m_description->setText(any ? Shown(m_entries[static_cast<std::size_t>(row)].description) : QString());
    m_mask->setText(any ? Shown(m_entries[static_cast<std::size_t>(row)].mask) : QString());
    m_showing = false;
}

void CExtensions::OnDescriptionEdited(const QString& text) {
    const int row = m_list->currentRow();
    // Without a current row there is no entry to take the text, and -1 would index outside
    // m_entries.
    if (m_showing || row < 0)
        return;
    m_entries[static_cast<std::size_t>(row)].description = Bytes(text);
    // The list displays the description, so it follows each keystroke; the mask does not appear
    // there.
    m_list->item(row)->setText(text);
    m_changed = true;
}

void CExtensions::OnMaskEdited(const QString& text) {
    const int row = m_list->currentRow();
    if (m_showing || row < 0)
        return;
    m_entries[static_cast<std::size_t>(row)].mask = Bytes(text);
    m_changed = true;
}

void CExtensions::OnAddNew() {
    if (static_cast<int>(m_entries.size()) >= kMaxEntries)
        return;
    // The new entry goes in front of the current one: with row 2 selected it becomes row 2 and the
    // old entry moves to 3. An empty list reports -1, which becomes 0.
    const int row = std::max(m_list->currentRow(), 0);
    m_entries.insert(m_entries.begin() + row, FileFilter{"New item", "*.*"});
    m_list->insertItem(row, "New item");
    Select(row);
    m_changed = true;
}

void CExtensions::OnDelete() {
    const int row = m_list->currentRow();
    // The last remaining entry cannot be deleted, so the table does not become empty this way.
    if (m_entries.size() <= 1 || row < 0)
        return;
    m_entries.erase(m_entries.begin() + row);
    // takeItem hands the row over to the caller, which has to delete it.
    delete m_list->takeItem(row);
    // Deleting row 3 of four selects min(3, 2) = 2, the new last row; elsewhere the entry that
    // moves up is selected.
    Select(std::min(row, static_cast<int>(m_entries.size()) - 1));
    m_changed = true;
}

// Exchanges the current entry with its neighbour, offset being -1 for up and 1 for down. The list
// rows stay in place and only their texts are rewritten, after which the selection follows the
// moved entry.
void CExtensions::SwapWith(int offset) {
    const int row = m_list->currentRow();
    const int other = row + offset;
    // Moving row 0 up gives -1 and moving the last row down gives the entry count; both are
    // ignored.
    if (row < 0 || other < 0 || other >= static_cast<int>(m_entries.size()))
        return;
    std::swap(m_entries[static_cast<std::size_t>(row)], m_entries[static_cast<std::size_t>(other)]);
    m_list->item(row)->setText(Shown(m_entries[static_cast<std::size_t>(row)].description));
    m_list->item(other)->setText(Shown(m_entries[static_cast<std::size_t>(other)].description));
    Select(other);
    m_changed = true;
}

void CExtensions::OnMoveUp() { SwapWith(-1); }
void CExtensions::OnMoveDown() { SwapWith(1); }

bool CExtensions::OnKillActive() {
    // The table shows only what the filter list kept and cuts long texts: writing it back
    // unchanged would drop the rest of a hand-edited section.
    if (!m_changed)
        return true;
    const int count = static_cast<int>(m_entries.size());
    for (int i = 0; i < count; ++i) {
        const FileFilter& entry = m_entries[static_cast<std::size_t>(i)];
        // Keys count from 1 while m_entries counts from 0. A newly added entry at index 0 is
        // written under "1" as "New item;*.*".
        m_profile.WriteString("Extensions", std::to_string(i + 1), entry.description + ";" + entry.mask);
    }
    // Removes the keys of entries that no longer exist, which would otherwise return with the
    // reload below. With three entries, 1 to 3 are written and the keys from 4 up to kMaxEntries
    // are deleted.
    for (int i = count + 1; i <= kMaxEntries; ++i)
        m_profile.DeleteKey("Extensions", std::to_string(i));
    // Reads the filters back from the profile instead of copying m_entries, so the list in use is
    // what loading makes of the keys just written.
    LoadExtensionFilters(m_profile, g_appSettings.m_fileFilters);
    return true;
}

}  // namespace lum
