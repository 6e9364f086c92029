#include "view/key_bindings.h"

#include "resources/command_ids.h"

namespace lum {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;

using namespace cmd;

constexpr KeyBinding kKeyBindings[] = {
    // Caret movement.
    {Qt::Key_Left, kNone, kCharLeft},
    {Qt::Key_Left, kShift, kExtendCharLeft},
    {Qt::Key_Right, kNone, kCharRight},
    {Qt::Key_Right, kShift, kExtendCharRight},
    {Qt::Key_Up, kNone, kLineUp},
    {Qt::Key_Up, kShift, kExtendLineUp},
    {Qt::Key_Down, kNone, kLineDown},
    {Qt::Key_Down, kShift, kExtendLineDown},
    {Qt::Key_Home, kNone, kLineStart},
    {Qt::Key_Home, kShift, kExtendLineStart},
    {Qt::Key_End, kNone, kLineEnd},
    {Qt::Key_End, kShift, kExtendLineEnd},
    {Qt::Key_PageUp, kNone, kPageUp},
    {Qt::Key_PageUp, kShift, kExtendPageUp},
    {Qt::Key_PageDown, kNone, kPageDown},
    {Qt::Key_PageDown, kShift, kExtendPageDown},
    {Qt::Key_Left, kCtrl, kWordLeft},
    {Qt::Key_Left, kCtrlShift, kExtendWordLeft},
    {Qt::Key_Right, kCtrl, kWordRight},
    {Qt::Key_Right, kCtrlShift, kExtendWordRight},
    {Qt::Key_Home, kCtrl, kTextStart},
    {Qt::Key_Home, kCtrlShift, kExtendTextStart},
    {Qt::Key_End, kCtrl, kTextEnd},
    {Qt::Key_End, kCtrlShift, kExtendTextEnd},
    {Qt::Key_Up, kAlt, kPreviousEmptyLine},
    {Qt::Key_Down, kAlt, kNextEmptyLine},
    // Editing.
    {Qt::Key_Backspace, kNone, kBackspace},
    {Qt::Key_Delete, kNone, kDelete},
    {Qt::Key_Y, kCtrl, kDeleteLine},
    {Qt::Key_Insert, kNone, kToggleOverwrite},
    {Qt::Key_Left, kAlt, kUnindent},
    {Qt::Key_Backtab, kShift, kUnindent},
    {Qt::Key_Right, kAlt, kIndent},
    {Qt::Key_Z, kCtrl, kUndo},
    {Qt::Key_Backspace, kAlt, kUndo},
    {Qt::Key_A, kCtrl, kRedo},
    {Qt::Key_Backspace, kShift, kRedo},
    // Clipboard and selection.
    {Qt::Key_X, kCtrl, kCut},
    {Qt::Key_Delete, kShift, kCut},
    {Qt::Key_C, kCtrl, kCopy},
    {Qt::Key_Insert, kCtrl, kCopy},
    {Qt::Key_V, kCtrl, kPaste},
    {Qt::Key_Insert, kShift, kPaste},
    {Qt::Key_B, kCtrl, kAppendToClipboard},
    {Qt::Key_F, kCtrl, kSelectAll},
    {Qt::Key_Plus, kKeypad, kKeypadCopyLine},
    {Qt::Key_Minus, kKeypad, kKeypadCutLine},
    // Navigation.
    {Qt::Key_F2, kCtrl, kToggleBookmark},
    {Qt::Key_F2, kNone, kNextBookmark},
    {Qt::Key_F2, kShift, kPreviousBookmark},
    {Qt::Key_L, kCtrl, kGotoLine},
    {Qt::Key_E, kCtrl, kLastEditPosition},
    {Qt::Key_M, kCtrl, kMatchBrace},
    // Other view commands.
    {Qt::Key_F5, kAlt, kOpenFileAtCaret},
    {Qt::Key_F3, kAlt, kFind},
    {Qt::Key_F3, kCtrl, kFindNext},
    {Qt::Key_F1, kNone, kHelp},
    {Qt::Key_W, kCtrl, kOutline},
    {Qt::Key_P, kCtrl, kPrint},
    // Frame and application commands.
    {Qt::Key_N, kCtrl, kFileNew},
    {Qt::Key_O, kCtrl, kFileOpen},
    {Qt::Key_O, kCtrlAlt, kOpenFileInProject},
    {Qt::Key_S, kCtrl, kFileSave},
    {Qt::Key_Return, kAlt, kProperties},
    {Qt::Key_F11, kNone, kMacroRecord},
    {Qt::Key_F12, kNone, kMacroPlay},
    {Qt::Key_F1, kShift, kContextHelp},
    {Qt::Key_F6, kNone, kNextPane},
    {Qt::Key_F6, kShift, kPreviousPane},
    {Qt::Key_F4, kNone, kNextError},
    {Qt::Key_F4, kShift, kPreviousError},
    // Keys that hands used to other editors on this system press by habit; without them
    // they would type control bytes into the text or do nothing.
    {Qt::Key_F3, kNone, kFindNext},
    {Qt::Key_F3, kShift, kFindPrevious},
    {Qt::Key_H, kCtrl, kReplace},
    {Qt::Key_Z, kCtrlShift, kRedo},
    {Qt::Key_Q, kCtrl, kExit},
    {Qt::Key_F, kCtrlShift, kFindInFiles},
    {Qt::Key_F10, kShift, kContextMenu},
    {Qt::Key_Space, kCtrl, kCompleteSymbol},
    {Qt::Key_F7, kNone, kGotoDefinition},
    {Qt::Key_F7, kShift, kGotoDeclaration},
    {Qt::Key_F7, kCtrl, kFindReferences},
    {Qt::Key_F7, kCtrlShift, kSymbolInfo},
    {Qt::Key_F8, kNone, kSwitchHeaderSource},
    {Qt::Key_F8, kShift, kJumpBack},
    {Qt::Key_F8, kCtrl, kRenameSymbol},
};

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }

std::optional<int> CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= kRelevant;
    // Shift+Tab arrives as Backtab on some systems and as Tab with Shift on others; the
    // keypad's Enter is Enter.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    for (Qt::KeyboardModifiers wanted : {modifiers, modifiers & ~Qt::KeypadModifier}) {
        for (const KeyBinding& binding : kKeyBindings)
            if (binding.key == key && binding.modifiers == wanted)
                return binding.command;
        if (!(modifiers & Qt::KeypadModifier))
            break;
    }
    return std::nullopt;
}

}  // namespace lum
