/*
 * Keeps the program's commands as one constant array and derives from its rows the texts that
 * menus, the status bar and tool tips show. A caller finds a row by id with FindCommand, or walks
 * the rows through CommandTable, and hands a row to the text functions, which read it and leave it
 * unchanged. The binary search depends on the order of the ids, which a compile-time check
 * enforces. MenuItemText and PlainMenuText build new strings, while PromptText and ShortName
 * return views into the row's prompt. AccessKey stands apart from the table and takes whatever
 * text it is given.
 */
#include "resources/command_table.h"

#include <algorithm>
#include <array>

#include "resources/command_ids.h"

namespace lum {
namespace {

using namespace cmd;

// Sorted by id; FindCommand relies on it.
constexpr std::array kCommands = std::to_array<CommandInfo>({
    {kSearchBox, "", "Choose an earlier search\nSearch box", ""},
    {kToolFirst + 0, "", "Run tool 1\nTool 1", ""},
    {kToolFirst + 1, "", "Run tool 2\nTool 2", ""},
    {kToolFirst + 2, "", "Run tool 3\nTool 3", ""},
    {kToolFirst + 3, "", "Run tool 4\nTool 4", ""},
    {kToolFirst + 4, "", "Run tool 5\nTool 5", ""},
    {kToolFirst + 5, "", "Run tool 6\nTool 6", ""},
    {kToolFirst + 6, "", "Run tool 7\nTool 7", ""},
    {kToolFirst + 7, "", "Run tool 8\nTool 8", ""},
    {kToolFirst + 8, "", "Run tool 9\nTool 9", ""},
    {kToolFirst + 9, "", "Run tool 10\nTool 10", ""},
    {kReloadSettings, "", "Pick up changed settings\nSettings", ""},
    {kGotoRequestedLine, "", "Go to the requested line\nGo to line", ""},
    {kTabFirst, "", "Activate the first document\nFirst", ""},
    {kTabPrevious, "", "Activate the previous document\nPrevious", ""},
    {kTabNext, "", "Activate the next document\nNext", ""},
    {kTabLast, "", "Activate the last document\nLast", ""},
    {kCreateTabBar, "", "Create the document tabs\nDocument tabs", ""},
    {kFindNext, "Find ne&xt", "Find the entry of the search box again\nFind next", "Ctrl+F3, F3"},
    {kStopRecording, "", "Stop recording\nStop", ""},
    {kFindPrevious, "", "Find the entry of the search box again, upwards\nFind previous", "Shift+F3"},
    {kContextMenu, "", "Show the menu of the editing window\nContext menu", "Shift+F10"},

    {kCharRight, "", "Move one character right\nRight", "Right"},
    {kCharLeft, "", "Move one character left\nLeft", "Left"},
    {kLineUp, "", "Move one line up\nUp", "Up"},
    {kLineDown, "", "Move one line down\nDown", "Down"},
    {kPageDown, "", "Move one window down\nPage down", "PgDown"},
    {kPageUp, "", "Move one window up\nPage up", "PgUp"},
    {kLineStart, "", "Move to the start of the line\nHome", "Home"},
    {kLineEnd, "", "Move to the end of the line\nEnd", "End"},
    {kDelete, "", "Delete the character at the caret or the selection\nDelete", "Del"},
    {kBackspace, "", "Delete the character before the caret or the selection\nBackspace", "Backspace"},
    {kDeleteLine, "&Delete line", "Delete the caret line\nDelete line", "Ctrl+Y"},
    {kExtendCharRight, "", "Extend the selection one character right\nSelect right", "Shift+Right"},
    {kExtendLineDown, "", "Extend the selection one line down\nSelect down", "Shift+Down"},
    {kExtendLineUp, "", "Extend the selection one line up\nSelect up", "Shift+Up"},
    {kExtendCharLeft, "", "Extend the selection one character left\nSelect left", "Shift+Left"},
    {kExtendPageDown, "", "Extend the selection one window down\nSelect page down", "Shift+PgDown"},
    {kExtendPageUp, "", "Extend the selection one window up\nSelect page up", "Shift+PgUp"},
    {kExtendLineStart, "", "Extend the selection to the start of the line\nSelect to line start", "Shift+Home"},
    {kExtendLineEnd, "", "Extend the selection to the end of the line\nSelect to line end", "Shift+End"},
    {kWordLeft, "", "Move to the previous word\nWord left", "Ctrl+Left"},
    {kWordRight, "", "Move to the next word\nWord right", "Ctrl+Right"},
    {kTextStart, "", "Move to the start of the text\nText start", "Ctrl+Home"},
    {kTextEnd, "", "Move to the end of the text\nText end", "Ctrl+End"},
    {kOptionsSettings, "&Settings...", "Change the editor settings\nSettings", ""},
    {kFont, "&Font...", "Choose the font of this window\nFont", ""},
    {kToggleOverwrite, "", "Switch between inserting and overwriting\nOverwrite", "Ins"},
    {kExtendWordLeft, "", "Extend the selection to the previous word\nSelect word left", "Ctrl+Shift+Left"},
    {kExtendWordRight, "", "Extend the selection to the next word\nSelect word right", "Ctrl+Shift+Right"},
    {kExtendTextStart, "", "Extend the selection to the start of the text\nSelect to text start", "Ctrl+Shift+Home"},
    {kExtendTextEnd, "", "Extend the selection to the end of the text\nSelect to text end", "Ctrl+Shift+End"},
    {kToggleBookmark, "Toggle &bookmark", "Set or clear a bookmark on the caret line\nToggle bookmark", "Ctrl+F2"},
    {kNextBookmark, "&Next bookmark", "Go to the next bookmark\nNext bookmark", "F2"},
    {kPreviousBookmark, "&Previous bookmark", "Go to the previous bookmark\nPrevious bookmark", "Shift+F2"},
    {kClearBookmarks, "&Clear all bookmarks", "Clear all bookmarks of this window\nClear bookmarks", ""},
    {kChangeDirectory, "&Directory...", "Change the working directory\nDirectory", ""},
    {kWorksetOpen, "&Open...", "Choose the current workset\nOpen workset", ""},
    {kWorksetNew, "&New...", "Create a new workset\nNew workset", ""},
    {kWorksetEdit, "&Edit...", "Edit the current workset\nEdit workset", ""},
    {kWorksetLoad, "&Load from workset", "Open a file of the current workset\nLoad from workset", ""},
    {kOptionsTools, "&Tools...", "Change the Tools menu\nTools", ""},
    {kOptionsExtensions, "&Extensions...", "Change the file types of the open dialog\nExtensions", ""},
    {kRunProgram, "&Program...", "Run a program\nProgram", ""},
    {kOpenTerminal, "&Terminal", "Open a terminal\nTerminal", ""},
    {kInsertFile, "&Insert...", "Insert a file at the caret\nInsert file", ""},
    {kClipboardViewer, "Clip&board...", "Show the contents of the Clipboard\nClipboard", ""},
    {kUppercase, "&Uppercase", "Convert the selection to upper case\nUppercase", ""},
    {kLowercase, "&Lowercase", "Convert the selection to lower case\nLowercase", ""},
    {kToDecimal, "&Decimal", "Convert the selected number to decimal\nDecimal", ""},
    {kToHexadecimal, "&Hexadecimal", "Convert the selected number to hexadecimal\nHexadecimal", ""},
    {kToOctal, "&Octal", "Convert the selected number to octal\nOctal", ""},
    {kGotoLine, "&Goto line...", "Go to a line by its number\nGoto line", "Ctrl+L"},
    {kUnindent, "Move &out one tab", "Move the selected lines out one tab\nShift left", "Alt+Left, Shift+Tab"},
    {kIndent, "Move &in one tab", "Move the selected lines in one tab\nShift right", "Alt+Right"},
    {kOptionsPrinting, "&Printing...", "Change the printing options\nPrinting", ""},
    {kFileOpenWindow, "&File Open Window", "Show or hide the file open window\nFile open window", ""},
    {kMatchBrace, "&Match brace", "Go to the matching bracket\nMatch brace", "Ctrl+M"},
    {kAppendToClipboard, "Appe&nd to clipboard", "Append the selection to the Clipboard\nAppend", "Ctrl+B"},
    {kKeypadCopyLine, "", "Copy the caret line to the Clipboard\nCopy line", "Num++"},
    {kKeypadCutLine, "", "Cut the caret line to the Clipboard\nCut line", "Num+-"},
    {kOpenFileAtCaret, "Open &file at caret", "Open the file named at the caret\nOpen file at caret", "Alt+F5"},
    {kCloseAll, "C&lose all", "Close all documents\nClose all", ""},
    {kSaveAll, "Sav&e all", "Save all modified documents\nSave all", ""},
    {kMailCurrentFile, "&Current file", "Send the active document by mail\nMail", ""},
    {kMailAllFiles, "&All open files", "Send all open documents by mail\nMail all", ""},
    {kFindInFiles, "&Find in files...", "Search for text in the files of directories\nFind in files", "Ctrl+Shift+F",
     true},
    {kPreviousEmptyLine, "", "Move to the previous empty line\nPrevious empty line", "Alt+Up"},
    {kNextEmptyLine, "", "Move to the next empty line\nNext empty line", "Alt+Down"},
    {kDocumentTabs, "&Document tabs", "Show or hide the document tabs\nDocument tabs", ""},
    {kMacroRecord, "Start/Stop &recording", "Start or stop recording a macro\nRecord", "F11", true},
    {kMacroPlay, "&Play macro", "Play the recorded macro\nPlay", "F12", true},
    {kMacroSave, "&Save macro", "Save the recorded macro to a file\nSave macro", ""},
    {kMacroLoad, "&Load macro...", "Load a macro from a file\nLoad macro", ""},
    {kOutline, "O&utline", "Show the outline of the document\nOutline", "Ctrl+W"},
    {kOptionsOutliner, "&Outliner...", "Choose the outliners of the file types\nOutliner", ""},
    {kOptionsHelpfiles, "&Helpfiles...", "Choose the help files of the file types\nHelpfiles", ""},
    {kReformat, "Re&format...", "Reformat the selected paragraphs to a line length\nReformat", ""},
    {kSelectAll, "Select &all", "Select the whole text\nSelect all", "Ctrl+F"},
    {kLastEditPosition, "&Last edit position", "Go to the position of the last change\nLast edit", "Ctrl+E"},
    {kShowHidden, "Show &hidden characters", "Show or hide blanks, tabs and line ends\nHidden characters", ""},
    {kBlanksToTabs, "&Blanks to tabs", "Replace blanks by tabs in the selection\nBlanks to tabs", ""},
    {kTabsToBlanks, "&Tabs to blanks", "Replace tabs by blanks in the selection\nTabs to blanks", ""},
    {kSecondToolbar, "Sec&ond toolbar", "Show or hide the second toolbar\nSecond toolbar", ""},
    {kProperties, "Proper&ties...", "Show the properties of the active document\nProperties", "Alt+Enter", true},
    {kOptionsColors, "&Colors...", "Change the display colours\nColors", ""},
    {kReopenWithEncoding, "Reopen with encodin&g...", "Read the same bytes in another encoding\nReopen with encoding",
     ""},
    {kOutputWindow, "Output &window", "Show or hide the output of the tools\nOutput window", ""},
    {kNextError, "&Next error", "Go to the place of the next message in the tool's output\nNext error", "F4", true},
    {kPreviousError, "Pre&vious error", "Go to the place of the previous message in the tool's output\nPrevious error",
     "Shift+F4", true},
    {kStopTool, "&Stop tool", "End the running tool and the programs it started\nStop tool", ""},
    {kOpenFileInProject, "Open file in pro&ject...",
     "Open a file of the project by a few letters of its path\nOpen file in project", "Ctrl+Alt+O", true},
    {kLineNumbers, "&Line numbers", "Show or hide the line numbers at the left of the text\nLine numbers", ""},
    {kColumnLeft, "", "Extend the rectangular selection one column to the left\nColumn left", "Alt+Shift+Left"},
    {kColumnRight, "", "Extend the rectangular selection one column to the right\nColumn right", "Alt+Shift+Right"},
    {kColumnUp, "", "Extend the rectangular selection one line up\nColumn up", "Alt+Shift+Up"},
    {kColumnDown, "", "Extend the rectangular selection one line down\nColumn down", "Alt+Shift+Down"},
    {kWrapLongLines, "W&rap long lines", "Wrap long lines at the window's edge, or show them whole\nWrap long lines",
     ""},
    {kDeleteWordLeft, "", "Delete the word before the caret or the selection\nDelete word left", "Ctrl+Backspace"},
    {kDeleteWordRight, "", "Delete the word after the caret or the selection\nDelete word right", "Ctrl+Del"},
    {kDuplicateLine, "Duplicate line belo&w",
     "Copy the caret line, or the selected lines, below itself\nDuplicate line", ""},
    {kInsertControlChar, "Insert control c&haracter",
     "Type the next key as the control character it stands for\nControl character", ""},
    {kOptionsKeyboard, "&Keyboard...", "Choose the keymap and the keys of the commands\nKeyboard", ""},
    {kToggleComment, "Toggle comment (&K)", "Comment the selected lines out or back in\nToggle comment", ""},
    {kCompleteSymbol, "&Complete", "List the names that may stand at the caret\nComplete", "Ctrl+Space"},
    {kGotoDefinition, "Go to &definition", "Go to the definition of the name at the caret\nGo to definition", "F7"},
    {kGotoDeclaration, "Go to d&eclaration", "Go to the declaration of the name at the caret\nGo to declaration",
     "Shift+F7"},
    {kSwitchHeaderSource, "&Switch header/source",
     "Open the header of a source file, or its source\nSwitch header/source", "F8"},
    {kFindReferences, "Find &references", "List every use of the name at the caret\nFind references", "Ctrl+F7"},
    {kRenameSymbol, "Re&name symbol...", "Rename the name at the caret in every file\nRename symbol", "Ctrl+F8"},
    {kSymbolInfo, "Symbol &information",
     "Show what the language server knows of the name at the caret\nSymbol information", "Ctrl+Shift+F7"},
    {kJumpBack, "&Back", "Go back to where the last jump started\nBack", "Shift+F8"},
    {kLanguageServerLog, "Server &log", "Open the log of the language servers\nServer log", ""},
    {kRestartLanguageServer, "Res&tart server", "Start the language server of the document again\nRestart server", ""},
    {kRevertChange, "Re&vert this change",
     "Put back the committed lines of the changed block at the caret\nRevert this change", ""},

    {kFileNew, "&New", "Create a new document\nNew", "Ctrl+N", true},
    {kFileOpen, "&Open...", "Open an existing document\nOpen", "Ctrl+O", true},
    {kFileClose, "&Close", "Close the active document\nClose", ""},
    {kFileSave, "&Save", "Save the active document\nSave", "Ctrl+S", true},
    {kFileSaveAs, "Save &As...", "Save the active document with a new name\nSave As", ""},
    {kPrintSetup, "P&rint Setup...", "Change the printer and printing options\nPrint Setup", ""},
    {kPrint, "&Print...", "Print the active document\nPrint", "Ctrl+P"},
    {kPrintPreview, "Print Pre&view", "Display full pages\nPrint Preview", ""},
    {kMruFile1, "Recent File", "Open this document\nRecent file", ""},
    {kMruFile1 + 1, "Recent File", "Open this document\nRecent file", ""},
    {kMruFile1 + 2, "Recent File", "Open this document\nRecent file", ""},
    {kMruFile4, "Recent File", "Open this document\nRecent file", ""},
    {kCopy, "&Copy", "Copy the selection and put it on the Clipboard\nCopy", "Ctrl+C, Ctrl+Ins"},
    {kCut, "Cu&t", "Cut the selection and put it on the Clipboard\nCut", "Ctrl+X, Shift+Del"},
    {kFind, "&Search...", "Find the specified text\nFind", "Alt+F3"},
    {kPaste, "&Paste", "Insert the Clipboard contents\nPaste", "Ctrl+V, Shift+Ins"},
    {kReplace, "R&eplace...", "Replace specific text with different text\nReplace", "Ctrl+H"},
    {kUndo, "&Undo", "Undo the last action\nUndo", "Ctrl+Z, Alt+Backspace"},
    {kRedo, "&Redo", "Redo the previously undone action\nRedo", "Ctrl+A, Shift+Backspace, Ctrl+Shift+Z"},
    {kWindowNew, "&New Window", "Open another window for the active document\nNew Window", ""},
    {kArrangeIcons, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons", ""},
    {kCascade, "&Cascade", "Arrange windows so they overlap\nCascade", ""},
    {kTileHorizontal, "Tile &horizontal", "Arrange windows one above the other\nTile horizontal", ""},
    {kTileVertical, "T&ile vertical", "Arrange windows side by side\nTile vertical", ""},
    {kWindowSplit, "S&plit", "Split the active window into panes, or join them\nSplit", ""},
    {kAbout, "&About TALO EDIT...", "Display program information, version number and copyright\nAbout", ""},
    {kExit, "E&xit", "Quit the application; prompts to save documents\nExit", "Ctrl+Q", true},
    {kContextHelp, "&Context help", "Display help for clicked on buttons, menus and windows\nHelp", "Shift+F1", true},
    {kHelp, "&Help on word", "Look up the word at the caret in the help files\nHelp", "F1"},
    {kNextPane, "Ne&xt pane", "Switch to the next window pane\nNext Pane", "F6", true},
    {kPreviousPane, "Pre&vious pane", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6", true},
    {kViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar", ""},
    {kViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar", ""},
});

// Compares neighbouring ids while compiling, so a row put in the wrong place stops the build
// instead of making FindCommand miss a command that exists. Equal neighbours count as sorted, so
// ids have to be kept unique by hand; of two rows with the same id the search would give the
// first. The tool rows show what a new id must respect: kToolFirst + 0 to kToolFirst + 9 take ten
// ids in a row, and the rows before and after them must lie outside that range.
static_assert(std::ranges::is_sorted(kCommands, {}, &CommandInfo::id));

}  // namespace

// The span refers to the array itself, which has static storage, so it may be kept for the whole
// run. The same goes for the views in the rows, since they point at string literals.
std::span<const CommandInfo> CommandTable() { return kCommands; }

// An id without a row gives nullptr, so a caller that cannot be sure of its id tests the result
// before reading it. A pointer that is returned refers to the static table: nobody frees it, and
// it stays valid.
const CommandInfo* FindCommand(int id) {
    // Gives the first row whose id is not less than the one sought. That is the row itself when
    // there is one, else the row with the next larger id, or end() when every id in the table is
    // smaller.
    auto it = std::ranges::lower_bound(kCommands, id, {}, &CommandInfo::id);
    // The test for end() has to come first, because end() must not be dereferenced. The second
    // test turns away a mere neighbour: an id that falls between two rows stops at the later one,
    // whose id differs, and the result is nullptr.
    return it != kCommands.end() && it->id == id ? &*it : nullptr;
}

// Hands the row's own keys to the form below, so that both build the item in the same way. Where
// another keymap gives the command different keys, the caller uses that form directly.
std::string MenuItemText(const CommandInfo& info) { return MenuItemText(info, info.keys); }

// The keys passed in take the place of the row's own and are not added to them. Empty keys
// therefore give an item without a key, even for a row that has some.
std::string MenuItemText(const CommandInfo& info, std::string_view keys) {
    // Starts from a copy, since the view in the row cannot grow. The "&" marks stay in it for the
    // menu to interpret. A key-only command has no menu text, so its item begins with the tab:
    // kCharRight gives "\tRight".
    std::string text(info.menuText);
    // Just the first key is shown, so the order within keys decides which one a person sees. For
    // kFindNext with "Ctrl+F3, F3" the separator is found at 7 and the item becomes "Find
    // ne&xt\tCtrl+F3". With a single key find gives npos, and substr then takes the whole text.
    // The blank belongs to the separator: keys joined by a bare comma would be shown as one.
    // Without keys no tab is added, so kFileClose stays "&Close".
    if (!keys.empty())
        text.append("\t").append(keys.substr(0, keys.find(", ")));
    return text;
}

// A prompt without a line feed comes back whole, because find gives npos and substr then takes
// everything. The result is a view into the row's text with no terminating null at its own end;
// used as a C string through data(), it would run on into the short name. Copy it into a
// std::string where a terminated text is needed.
std::string_view PromptText(const CommandInfo& info) { return info.prompt.substr(0, info.prompt.find('\n')); }

// The counterpart of PromptText: a view of the rest of the same literal, valid for as long as the
// text behind info.prompt.
std::string_view ShortName(const CommandInfo& info) {
    // The first line feed divides the prompt, the same one at which PromptText stops, so the two
    // functions never overlap. A second line feed would become part of the short name.
    std::string_view::size_type lf = info.prompt.find('\n');
    // Without the test for npos, lf + 1 would wrap to 0 and the whole prompt would pass for a
    // short name. For "Create a new document\nNew" lf is 21, and the view starts at 22 with "New".
    // A line feed at the very end gives an empty view, since substr accepts a position equal to
    // the size.
    return lf == std::string_view::npos ? std::string_view{} : info.prompt.substr(lf + 1);
}

// Reads menuText alone, which is why no key can appear in the result. Dots stay, so kFileOpen
// gives "Open...". A key-only command gives an empty string, and a caller that needs a caption for
// it has to take it from elsewhere, such as ShortName.
std::string PlainMenuText(const CommandInfo& info) {
    std::string text;
    for (std::size_t i = 0; i < info.menuText.size(); ++i) {
        // Leaves out an "&" that marks the character after it. In "Toggle comment (&K)" the mark
        // is followed by "K", so the result is "Toggle comment (K)". In "a&&b" the first "&" is
        // kept because another follows it, and the second is dropped because "b" follows, which
        // leaves "a&b". The size is tested before the next character is read, so the index stays
        // within the text.
        if (info.menuText[i] == '&' && i + 1 < info.menuText.size() && info.menuText[i + 1] != '&')
            continue;
        text += info.menuText[i];
    }
    return text;
}

// Scans from the left and returns at the first "&" that marks a character, so a later mark has no
// effect. The text may come from anywhere, not just from a row of the table.
char AccessKey(std::string_view text) {
    // The bound leaves room to read text[i + 1], so a lone "&" at the end is passed over: it has
    // nothing to mark. Adding 1 to i, rather than taking 1 from size(), also keeps an empty text
    // right, where the unsigned size() - 1 would wrap to a huge number.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // Tells a mark from an escaped pair. In "A && &B" the first "&" is followed by another, so
        // both are stepped over, and the scan goes on to the mark before "B" and returns 'b'.
        if (text[i + 1] != '&') {
            const char key = text[i + 1];
            // Folds just the letters A to Z, by arithmetic and so without regard to the locale:
            // "Save &As..." gives 'a'. Digits, signs and small letters come back as they are.
            // Callers must fold a typed key in the same way before comparing. The result is a
            // single char, so of a character that takes several bytes in UTF-8 it would hold the
            // first byte.
            return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
        }
        // Together with the loop's own step this moves past both characters. Otherwise the second
        // "&" of "A&&B" would be taken for a mark, and the text would seem to have the access key
        // 'b'.
        ++i;  // skip the escaped ampersand
    }
    // Reached when no character is marked, which includes texts of fewer than two characters. Test
    // for 0 before comparing the result with a typed key.
    return 0;
}

}  // namespace lum
