#pragma once
// Typing and the editing commands: typed characters (overwrite mode, automatic
// indentation, blanks for tabs), Delete, Backspace, deleting a line, indenting and
// unindenting the selected lines, undo and redo. The text changes only through the
// document's edit primitives, each of which leaves its undo record and is announced to
// every view of the document, so that bookmarks, top lines and the other views' carets
// follow it (CLumView::FollowChange). What a command decides itself is where its own
// view's caret and selection go, the caret's line and the scroll range, and which rows
// it repaints.

#include <QString>
#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> EditingCommands();

// Types text as keys would, each character encoded for the document; a character the
// encoding cannot hold is refused with a beep and ends the typing.
void TypeText(CLumView& view, const QString& text);
// Types one byte as the character message of a key would.
void TypeCharacter(CLumView& view, unsigned char c);
// Types byte exactly as it is, control bytes and all (Insert control character).
void TypeByteAsIs(CLumView& view, unsigned char byte);
// Deletes the selection as typing, Delete, cut, paste and drops do: the marks of its
// lines go, the caret goes to its start.
void DeleteSelection(CLumView& view);
// After an edit that put the caret somewhere new: its line and column, the window and
// the scroll range follow, and the whole window is repainted.
void FollowCaretAfterEdit(CLumView& view);
// Says, with a beep, that the document's encoding cannot hold a character.
void RefuseUnencodable(CLumView& view);

}  // namespace lum
