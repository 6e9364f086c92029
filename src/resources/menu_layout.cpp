/*
 * Lays out two menu bars and two toolbars as constant data. Each bar is a flat list in which a
 * popup entry opens a level and an end entry closes the innermost open one, so a reader walks it
 * in order and keeps track of the depth. Items name their commands by id and carry no text of
 * their own. The toolbars are plain lists of ids, with a separator value between groups. The
 * accessors at the end return views of these arrays, which last for the whole run.
 */
#include "resources/menu_layout.h"

#include <array>

#include "resources/command_ids.h"

namespace lum {
namespace {

using namespace cmd;
using K = MenuEntryKind;

// A popup has no command to look its text up by, so the entry carries the text and leaves the id
// at 0. Each Pop needs an End of its own.
constexpr MenuEntry Pop(std::string_view text) { return {K::Popup, 0, text}; }
constexpr MenuEntry End() { return {K::End, 0, {}}; }
constexpr MenuEntry Item(int id) { return {K::Item, id, {}}; }
// Differs from Item in its kind alone. The bar without a document uses it for kWorksetEdit, which
// the other bar lists as a plain item.
constexpr MenuEntry Grayed(int id) { return {K::GrayedItem, id, {}}; }
constexpr MenuEntry Sep() { return {K::Separator, 0, {}}; }
// Holds a place in the menu, with neither id nor text, because the files are not known when the
// table is compiled.
constexpr MenuEntry RecentFiles() { return {K::RecentFiles, 0, {}}; }
constexpr MenuEntry WindowList() { return {K::WindowList, 0, {}}; }

// Both bars hold the Workset, Tools, Options and Help popups; menu 2 grays what needs a
// document. The tools themselves go in before "&Terminal"; the walk through their output's
// messages follows at the end.
// clang-format off
constexpr auto kNoDocumentMenu = std::to_array<MenuEntry>({
    Pop("&File"), Item(kFileNew), Item(kFileOpen), Item(kOpenFileInProject), Sep(), Item(kPrintSetup), Sep(),
        RecentFiles(), Sep(), Item(kExit), End(),
    Pop("&View"), Item(kViewToolbar), Item(kSecondToolbar), Item(kViewStatusBar),
        Item(kFileOpenWindow), Item(kDocumentTabs), Item(kOutputWindow), End(),
    Pop("W&orkset"), Item(kWorksetOpen), Item(kWorksetNew), Grayed(kWorksetEdit),
        Item(kWorksetLoad), End(),
    Pop("&Tools"), Item(kFindInFiles), Sep(), Item(kRunProgram), Sep(), Item(kOpenTerminal),
        Item(kClipboardViewer), Item(kChangeDirectory), Sep(), Item(kNextError), Item(kPreviousError),
        Item(kStopTool), End(),
    Pop("O&ptions"), Item(kOptionsSettings), Item(kOptionsPrinting), Item(kOptionsTools),
        Item(kOptionsExtensions), Item(kOptionsOutliner), Item(kOptionsHelpfiles),
        Item(kOptionsColors), Item(kOptionsKeyboard), End(),
    Pop("&Help"), Item(kContextHelp), Sep(), Item(kAbout), End(),
});

// Popups nest here: "Sen&d" lies within "&File", "Con&vert" and "Sym&bols" within "&Edit". So two
// End entries follow kRestartLanguageServer, the first for "Sym&bols" and the second for "&Edit";
// with one of them gone, "&View" would end up inside "&Edit".
constexpr auto kDocumentMenu = std::to_array<MenuEntry>({
    Pop("&File"), Item(kFileNew), Item(kFileOpen), Item(kOpenFileAtCaret), Item(kOpenFileInProject), Item(kFileClose),
        Item(kCloseAll), Sep(), Item(kFileSave), Item(kFileSaveAs), Item(kSaveAll), Sep(),
        Item(kInsertFile), Item(kProperties), Item(kReopenWithEncoding), Sep(), Item(kPrint), Item(kPrintPreview),
        Item(kPrintSetup), Sep(), Pop("Sen&d"), Item(kMailCurrentFile), Item(kMailAllFiles),
        End(), Sep(), RecentFiles(), Sep(), Item(kExit), End(),
    Pop("&Edit"), Item(kUndo), Item(kRedo), Sep(), Item(kCut), Item(kCopy), Item(kPaste),
        Item(kAppendToClipboard), Item(kSelectAll), Item(kDeleteLine), Item(kDuplicateLine), Item(kInsertControlChar), Sep(), Item(kFind),
        Item(kFindNext), Item(kReplace), Sep(), Pop("Con&vert"), Item(kUppercase),
        Item(kLowercase), Sep(), Item(kToDecimal), Item(kToHexadecimal), Item(kToOctal), Sep(),
        Item(kBlanksToTabs), Item(kTabsToBlanks), End(), Item(kReformat), Sep(), Item(kIndent),
        Item(kUnindent), Sep(), Item(kGotoLine), Item(kLastEditPosition), Item(kMatchBrace),
        Item(kToggleComment),
        Sep(), Pop("Sym&bols"), Item(kCompleteSymbol), Item(kGotoDefinition), Item(kGotoDeclaration),
        Item(kSwitchHeaderSource), Item(kJumpBack), Sep(), Item(kFindReferences), Item(kRenameSymbol),
        Item(kSymbolInfo), Sep(), Item(kLanguageServerLog), Item(kRestartLanguageServer), End(),
        End(),
    Pop("&View"), Item(kViewToolbar), Item(kSecondToolbar), Item(kViewStatusBar),
        Item(kFileOpenWindow), Item(kDocumentTabs), Item(kOutputWindow), Sep(), Item(kToggleBookmark),
        Item(kNextBookmark), Item(kPreviousBookmark), Item(kClearBookmarks), Sep(),
        Item(kShowHidden), Item(kLineNumbers), Item(kOutline), Item(kWrapLongLines), End(),
    Pop("W&orkset"), Item(kWorksetOpen), Item(kWorksetNew), Item(kWorksetEdit),
        Item(kWorksetLoad), End(),
    Pop("&Macro"), Item(kMacroRecord), Item(kMacroPlay), Sep(), Item(kMacroSave),
        Item(kMacroLoad), End(),
    Pop("&Tools"), Item(kFindInFiles), Sep(), Item(kRunProgram), Sep(), Item(kOpenTerminal),
        Item(kClipboardViewer), Item(kChangeDirectory), Sep(), Item(kNextError), Item(kPreviousError),
        Item(kStopTool), End(),
    Pop("O&ptions"), Item(kOptionsSettings), Item(kOptionsPrinting), Item(kOptionsTools),
        Item(kOptionsExtensions), Item(kOptionsOutliner), Item(kOptionsHelpfiles),
        Item(kOptionsColors), Item(kOptionsKeyboard), Sep(),
        Item(kFont), End(),
    Pop("&Window"), Item(kWindowNew), Item(kCascade), Item(kTileVertical), Item(kTileHorizontal),
        Item(kArrangeIcons), Item(kWindowSplit), Sep(), Item(kNextPane), Item(kPreviousPane),
        Sep(), WindowList(), End(),
    Pop("&Help"), Item(kHelp), Item(kContextHelp), Sep(), Item(kAbout), End(),
});

// Has the type of a command id so that one list can mix both; compare a slot with it before
// treating the slot as a command.
constexpr int S = kToolbarSeparator;

constexpr auto kToolbar1Slots = std::to_array<int>({
    kFileOpenWindow, kWorksetLoad, S, kFileNew, kFileOpen, kFileSave, S, kCut, kCopy, kPaste, S,
    S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,  // slots 11 to 34
    kFindNext, kFind, S, kUndo, kRedo, S, kCascade, kTileVertical, kTileHorizontal, S, kPrint,
    kOutline, S, kAbout,
});
// The rows hold 11, 24 and 14 slots, which puts kFindNext at index 35. A separator lost from or
// added to the long run would shift what follows, and the build stops here. Two slots exchanged
// would pass.
static_assert(kToolbar1Slots.size() == 49);

constexpr auto kToolbar2Slots = std::to_array<int>({
    kUnindent, kIndent, S, kPrintPreview, S, kToggleBookmark, kMatchBrace, S, kMacroRecord,
    kStopRecording, kMacroPlay, S, kMailCurrentFile, kShowHidden,
});
// Nine slots in the first row and five in the second; change the number together with the list.
static_assert(kToolbar2Slots.size() == 14);

}  // namespace

std::span<const MenuEntry> NoDocumentMenu() { return kNoDocumentMenu; }
std::span<const MenuEntry> DocumentMenu() { return kDocumentMenu; }
std::span<const int> FirstToolbarSlots() { return kToolbar1Slots; }
std::span<const int> SecondToolbarSlots() { return kToolbar2Slots; }

// clang-format on

}  // namespace lum
