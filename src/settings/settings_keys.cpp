/*
 * Ties each profile key to its default, its range and the member that holds it, in one constant
 * table that serves defaults, loading and saving. WithField resolves a row to a reference in the
 * matching holder and passes it to Assign or Write, whose overloads pick the conversion by the
 * member's type. Colour rows stand for two values, Light and Dark: WithField reaches only the
 * Light slot, so the functions that set, read or write a row handle the Dark slot in a step of
 * their own.
 */
#include "settings/settings_keys.h"

#include "base/lum_assert.h"
#include "settings/ascii_case.h"

#include <algorithm>
#include <type_traits>

#include "settings/profile.h"

namespace lum {
namespace {

// Value is deduced from the member pointer, so one helper serves both switches and numbers. The
// constraint keeps string members out: they need a default text, which TextKey supplies.
template <class Holder, class Value>
requires(!std::is_same_v<Value, std::string>) constexpr SettingKey
    IntKey(std::string_view section, std::string_view key, int number, Value Holder::*member,
           SettingSave save = SettingSave::Always) {
    return {section, key, SettingType::Int, number, {}, member, save};
}

// A key whose value is read by its owner at start and never written by the exit step.
constexpr SettingKey StartupKey(std::string_view section, std::string_view key, int number) {
    return {section, key, SettingType::Int, number, {}, std::monostate{}, SettingSave::Never};
}

// The 0 is only a filler, since Assign ignores the number for a string member.
template <class Holder>
constexpr SettingKey TextKey(std::string_view section, std::string_view key, std::string_view text,
                             std::string Holder::*member) {
    return {section, key, SettingType::Text, 0, text, member};
}

// Every colour row names its Light and its Dark default: a row without a dark one does not
// compile.
constexpr SettingKey ColorKey(std::string_view key, int lightId, int darkId, ColorSlotIndex slot) {
    // The row's number is the Light default, while the Dark one travels inside the field. "Text"
    // thus stands for [Colors] Text with 1069 and [Dark Colors] Text with 1078.
    return {"Colors", key, SettingType::Int, lightId, {}, ColorSlotField{slot, darkId}};
}

// Dark colours use the same key names as the Light ones, so only the section tells the two apart.
constexpr std::string_view kDarkColorsSection = "Dark Colors";

// Works on a copy of the row and returns it, so it can wrap IntKey inside the constant table. The
// bounds take effect where a number passes through Clamp: in Assign for int members and in
// ReadIntSetting.
constexpr SettingKey Ranged(SettingKey row, int lowest, int highest) {
    row.lowest = lowest;
    row.highest = highest;
    return row;
}

using O = COptions;
using P = CPrintOptions;
using A = CLumAppSettings;

// The loader reads the rows in this order; Splash and Tips Show come last because start-up
// reads them itself. Colour defaults are button ids: 1069 black, 1070 white, 1071 red,
// 1073 blue, 1080 dark green, 1082 olive, 1084 teal, 1085 black and 1086 white of the
// background row. The Dark theme's: light grey (1078) text on black, cyan (1076), yellow
// (1074), green (1072) and magenta (1075) for the kinds of code, white on grey (1093) or
// teal (1100) for the selection and the bookmarks, light grey on dark blue (1097) for the
// current line, red (1071) and yellow (1074) on black for errors and warnings.
constexpr SettingKey kSettingKeys[] = {
    IntKey("Options", "AutoIndent", 1, &O::m_autoIndent),
    IntKey("Options", "Backup", 1, &O::m_backup),
    IntKey("Options", "Cursor", 0, &O::m_notebookCursor),
    IntKey("Filelist", "Permanent", 1, &O::m_permanentFileList),
    Ranged(IntKey("Options", "Intervall", 0, &O::m_autoSaveMinutes), 0, 60),
    // A TabLength of 0 must not reach the column arithmetic: tab stops divide by it.
    Ranged(IntKey("Options", "TabLength", 8, &O::m_tabLength), 1, 32),
    IntKey("Options", "UseBlanks", 0, &O::m_useBlanks),
    IntKey("Options", "AutoSave", 0, &O::m_autoSave),
    IntKey("Options", "Save on focus", 0, &O::m_saveOnFocusLoss),
    IntKey("Options", "ColorMode", 1, &A::m_colorMode),
    IntKey("Options", "BRIEFkeys", 1, &O::m_lineCutCopy),
    TextKey("Window", "Last Set", "", &A::m_lastWorkset),
    TextKey("Options", "Fontname", "Fixedsys", &A::m_fontName),
    IntKey("Options", "Fontheight", -12, &A::m_fontHeight),
    IntKey("Options", "Fontweight", 400, &A::m_fontWeight),
    IntKey("Options", "Charset", 0, &A::m_fontCharset),
    TextKey("Options", "Encoding", "auto", &O::m_encoding),
    TextKey("Options", "Keymap", "Classic", &O::m_keymap),
    IntKey("Options", "FontFamily", 1, &A::m_fontFamily),
    IntKey("Options", "ToolBar", 1, &A::m_showToolBar),
    IntKey("Options", "ToolBar2", 1, &A::m_showToolBar2),
    IntKey("Options", "StatusBar", 1, &A::m_showStatusBar),
    IntKey("Options", "OpenDlg", 1, &A::m_showOpenWindow),
    IntKey("Options", "TabBar", 1, &A::m_showTabBar),
    // Desktop persistence reads and writes this key as "SaveDesktop": the same key.
    IntKey("Settings", "SaveDeskTop", 1, &O::m_restoreDesktop, SettingSave::ByDesktop),
    IntKey("Search", "IncludeSubfolders", 0, &O::m_includeSubfolders),
    Ranged(IntKey("Search", "RegexSyntax", 0, &O::m_regexSyntax), 0, 1),
    IntKey("Options", "LineNumbers", 1, &O::m_lineNumbers),
    IntKey("Options", "HighlightCurrentLine", 1, &O::m_highlightCurrentLine),
    TextKey("Printing", "Header", "$File$    $Date$    $Time$", &P::m_header),
    TextKey("Printing", "Footer", "-$Page$-", &P::m_footer),
    IntKey("Printing", "Header style", kAlignLeft, &P::m_headerStyle),
    IntKey("Printing", "Footer style", kAlignCenter, &P::m_footerStyle),
    IntKey("Printing", "Line numbers", 0, &P::m_printLineNumbers),
    IntKey("Printing", "Color syntax", 1, &P::m_printColor),
    IntKey("Printing", "Syntax Bold", 0, &P::m_printBold),
    IntKey("Printing", "Syntax Italic", 0, &P::m_printItalic),
    IntKey("Printing", "Syntax Underline", 0, &P::m_printUnderline),
    ColorKey("Text", 1069, 1078, kColorText),
    ColorKey("TextBk", 1086, 1085, kColorTextBk),
    ColorKey("Marked", 1070, 1070, kColorMarked),
    ColorKey("MarkedBk", 1085, 1093, kColorMarkedBk),
    ColorKey("Bookmark", 1069, 1070, kColorBookmark),
    ColorKey("BookmarkBk", 1084, 1100, kColorBookmarkBk),
    ColorKey("CText", 1073, 1076, kColorCText),
    ColorKey("CBk", 1086, 1085, kColorCBk),
    ColorKey("CppText", 1073, 1074, kColorCppText),
    ColorKey("CppBk", 1086, 1085, kColorCppBk),
    ColorKey("Comment", 1080, 1072, kColorComment),
    ColorKey("CommentBk", 1086, 1085, kColorCommentBk),
    ColorKey("Preprocessor", 1073, 1075, kColorPreprocessor),
    ColorKey("PreprocessorBk", 1086, 1085, kColorPreprocessorBk),
    ColorKey("LineNumber", 1077, 1077, kColorLineNumber),
    ColorKey("LineNumberBk", 1086, 1085, kColorLineNumberBk),
    ColorKey("CurrentLine", 1069, 1078, kColorCurrentLine),
    ColorKey("CurrentLineBk", 1094, 1097, kColorCurrentLineBk),
    ColorKey("Error", 1071, 1071, kColorError),
    ColorKey("ErrorBk", 1086, 1085, kColorErrorBk),
    ColorKey("Warning", 1082, 1074, kColorWarning),
    ColorKey("WarningBk", 1086, 1085, kColorWarningBk),
    ColorKey("String", 1079, 1071, kColorString),
    ColorKey("StringBk", 1086, 1085, kColorStringBk),
    ColorKey("Number", 1083, 1075, kColorNumber),
    ColorKey("NumberBk", 1086, 1085, kColorNumberBk),
    ColorKey("Type", 1084, 1084, kColorType),
    ColorKey("TypeBk", 1086, 1085, kColorTypeBk),
    ColorKey("Function", 1081, 1070, kColorFunction),
    ColorKey("FunctionBk", 1086, 1085, kColorFunctionBk),
    ColorKey("Constant", 1082, 1082, kColorConstant),
    ColorKey("ConstantBk", 1086, 1085, kColorConstantBk),
    ColorKey("Operator", 1077, 1077, kColorOperator),
    ColorKey("OperatorBk", 1086, 1085, kColorOperatorBk),
    StartupKey("Options", "Splash", 1),
    StartupKey("Tips", "Show", 1),
    IntKey("Options", "WrapLongLines", 0, &O::m_wrapLongLines),
    IntKey("Options", "FullCColoring", 0, &A::m_fullCColoring),
    Ranged(IntKey("Options", "ColorSizeLimit", 32, &A::m_colorSizeLimitMB), 1, 2047),
    IntKey("Options", "SmartIndent", 1, &O::m_smartIndent),
    TextKey("Options", "Theme", "System", &A::m_theme),
};

// Counts the rows of each colour slot at compile time. A count of 0 would be a slot that is never
// given a default or loaded, and 2 would be two keys overwriting each other; either stops the
// build, as does an index outside the array.
constexpr bool EveryColorSlotHasOneKey() {
    int seen[kColorSlotCount] = {};
    for (const SettingKey& row : kSettingKeys)
        if (const ColorSlotField* slot = std::get_if<ColorSlotField>(&row.field))
            ++seen[slot->index];
    return std::all_of(std::begin(seen), std::end(seen), [](int n) { return n == 1; });
}
static_assert(EveryColorSlotHasOneKey());

// The slot of a theme's set: in m_colors when the theme is in use.
ColorSlot& SlotOf(CLumAppSettings& app, int index, ColorTheme theme) {
    // With Dark in use, asking for Light gives m_otherColors. Code that changes m_colorTheme must
    // therefore exchange the two sets as well, or each would be saved under the other theme's
    // section. The index is not checked here.
    auto& set = theme == app.m_colorTheme ? app.m_colors : app.m_otherColors;
    return set[static_cast<std::size_t>(index)];
}

// Takes the holder class out of a member pointer type. The general template has no body, so using
// it with any other type does not compile.
template <class T>
struct MemberOf;
template <class Holder, class Value>
struct MemberOf<Value Holder::*> {
    using HolderType = Holder;
};

template <class Holder>
Holder* HolderOf(const SettingsHolders& holders) {
    // The last branch serves CLumAppSettings. A row with a member of some further, unrelated
    // struct fails to compile there, because the pointer types do not match.
    if constexpr (std::is_same_v<Holder, COptions>)
        return holders.options;
    else if constexpr (std::is_same_v<Holder, CPrintOptions>)
        return holders.print;
    else
        return holders.app;
}

// Calls action with a reference to the member the row lives in, if its holder is present.
template <class Action>
void WithField(const SettingKey& row, const SettingsHolders& holders, Action&& action) {
    // Rows made by StartupKey hold a monostate, match neither branch and never reach the action.
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, ColorSlotField>) {
                LUM_ASSERT(field.index >= 0 && field.index < kColorSlotCount);
                // Only the Light slot is handed out, whichever theme is in use; the Dark one has
                // its own default and section, which the callers supply.
                if (holders.app)
                    action(SlotOf(*holders.app, field.index, ColorTheme::Light));
            } else if constexpr (std::is_member_object_pointer_v<Field>) {
                if (auto* holder = HolderOf<typename MemberOf<Field>::HolderType>(holders))
                    action(holder->*field);
            }
        },
        row.field);
}

// Stores a value of the row's kind (number for Int rows, text for Text rows) in a member.
struct Assign {
    // The row and the text are only referred to, so an Assign must be used while both still exist.
    const SettingKey& row;
    int number;
    std::string_view text;

    void operator()(bool& value) const { value = number != 0; }
    // Only int members are clamped; for a bool any number but 0 counts as true.
    void operator()(int& value) const { value = row.Clamp(number); }
    void operator()(std::string& value) const { value = text; }
    // The id is kept as it was read, even when it is no button id: 1071 gives red, while 5 gives
    // black but is still written back as 5.
    void operator()(ColorSlot& slot) const { slot = {number, PaletteColor(number)}; }
};

// The results of the profile's writes are dropped here. When replacing the file fails, the profile
// keeps the cause for TakeWriteFailure.
struct Write {
    const SettingKey& row;
    Profile& profile;

    void operator()(bool value) const { profile.WriteInt(row.section, row.key, value ? 1 : 0); }
    void operator()(int value) const { profile.WriteInt(row.section, row.key, value); }
    void operator()(const std::string& value) const { profile.WriteString(row.section, row.key, value); }
    // Only the button id is stored; the colour is worked out from it again at the next load.
    void operator()(const ColorSlot& slot) const { profile.WriteInt(row.section, row.key, slot.id); }
};

}  // namespace

SettingsHolders GlobalSettingsHolders() { return {&g_options, &g_printOptions, &g_appSettings}; }

std::span<const SettingKey> SettingKeys() { return kSettingKeys; }

// Names compare without ASCII case. The pointer leads into the constant table and stays valid for
// the whole run. Keys of the "Dark Colors" section are not found, because rows name only "Colors".
const SettingKey* FindSettingKey(std::string_view section, std::string_view key) {
    for (const SettingKey& row : kSettingKeys)
        if (SameAsciiName(row.section, section) && SameAsciiName(row.key, key))
            return &row;
    return nullptr;
}

void ApplySettingDefaults(const SettingsHolders& holders) {
    for (const SettingKey& row : kSettingKeys) {
        WithField(row, holders, Assign{row, row.number, row.text});
        // The step above set only the Light slot of a colour row, so the Dark slot gets its own
        // default here.
        if (const ColorSlotField* slot = std::get_if<ColorSlotField>(&row.field); slot && holders.app)
            Assign{row, slot->darkNumber, {}}(SlotOf(*holders.app, slot->index, ColorTheme::Dark));
    }
}

void ReadSetting(const SettingKey& row, const Profile& profile, const SettingsHolders& holders) {
    if (const ColorSlotField* slot = std::get_if<ColorSlotField>(&row.field); slot && holders.app) {
        // Each theme falls back on its own default: with "Comment" missing from both sections,
        // Light gets 1080 and Dark gets 1072.
        const int dark = profile.GetInt(kDarkColorsSection, row.key, slot->darkNumber);
        Assign{row, dark, {}}(SlotOf(*holders.app, slot->index, ColorTheme::Dark));
    }
    if (row.type == SettingType::Text) {
        // Assign only views this string, so it must outlive the call below, which copies it into
        // the member.
        std::string text = profile.GetString(row.section, row.key, row.text);
        WithField(row, holders, Assign{row, 0, text});
    } else {
        // The table's default serves only a missing key. A key without digits reads as 0, which is
        // then clamped if the member is an int.
        WithField(row, holders, Assign{row, profile.GetInt(row.section, row.key, row.number), {}});
    }
}

// A colour row writes two keys. Outside a Batch each of them replaces the file separately, so
// callers that save many rows should hold one, as SaveSettings does.
void WriteSetting(const SettingKey& row, Profile& profile, const SettingsHolders& holders) {
    WithField(row, holders, Write{row, profile});
    if (const ColorSlotField* slot = std::get_if<ColorSlotField>(&row.field); slot && holders.app)
        profile.WriteInt(kDarkColorsSection, row.key, SlotOf(*holders.app, slot->index, ColorTheme::Dark).id);
}

// For the "ErrorBk" slot this gives 1086 in Light and 1085 in Dark. A slot number without a row
// gives the first button, which is black.
int DefaultColorId(int slot, ColorTheme theme) {
    for (const SettingKey& row : kSettingKeys)
        if (const ColorSlotField* field = std::get_if<ColorSlotField>(&row.field); field && field->index == slot)
            return theme == ColorTheme::Dark ? field->darkNumber : row.number;
    return kFirstColorButton;
}

// Needs no holders, so it also serves rows without a member: a missing [Options] Splash falls back
// on the table's 1. An unknown key or a Text row gives 0 without reading the profile.
int ReadIntSetting(const Profile& profile, std::string_view section, std::string_view key) {
    const SettingKey* row = FindSettingKey(section, key);
    if (row == nullptr || row->type != SettingType::Int)
        return 0;
    return row->Clamp(profile.GetInt(section, key, row->number));
}

}  // namespace lum
