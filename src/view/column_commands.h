#pragma once
// The rectangular (column) selection of a view: Alt+Shift with the arrow keys and Alt with
// the mouse make it (view_mouse.cpp); copy, cut, Delete and Backspace act on it; typing
// and pasting put the same text, or a block's rows, at one column on every line of it.
// Its geometry and edits are view/column_block.h's. While a view holds a block it has no
// stream selection; any command but these ends the block (CLumView::OnCommand).
//
// Every change goes through the document's primitives inside the command's own undo
// step, so that one Undo takes back the whole key or command, however many lines it
// touched.

#include <QMimeData>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "view/column_block.h"
#include "view/view_commands.h"

class QPainter;
class QRect;

namespace lum {

std::span<const ViewCommand> ColumnCommands();

bool HasColumnBlock(const CLumView& view);
// A block at least a column wide: something to copy or cut.
bool HasColumnsToCopy(const CLumView& view);
// Whether a command leaves the block as it is, or works on it.
bool KeepsColumnBlock(int id);
// Back to the stream selection: the block goes, the caret stays.
void EndColumnBlock(CLumView& view);
// Makes block the view's selection, with the caret at its caret corner.
void SetColumnBlock(CLumView& view, const ColumnBlock& block);

// The line number of the window's top line, counted from the caret's.
std::int32_t TopLineNumber(const CLumView& view);
// The line and column a click at point stands for; past the end of a line the column
// goes on by character cells.
struct LineColumn {
    std::int32_t line = 1;
    std::int32_t column = 1;
};
LineColumn LineColumnAt(const CLumView& view, QPoint point);
// A press of the mouse with Alt at point: a block from there, or with extend one from the
// block held (or the caret) to there. Then each move takes the block's caret corner along.
// False, with a note, while the view wraps long lines: the press is an ordinary one.
bool PressForColumnBlock(CLumView& view, QPoint point, bool extend);
void DragColumnBlockTo(CLumView& view, QPoint point);
// The x of column on the line at lineStart; past its end by character cells.
int XOfColumn(const CLumView& view, TextPos lineStart, std::int32_t column);

// --- what the other command groups hand over while a block is held; each answers false
// when the view holds none and the stream selection's way applies ---
// Typed text on every line; a line break or Escape ends the block and is typed as usual.
bool TypeIntoColumnBlock(CLumView& view, const QString& text);
// Backspace (forward false) and Delete.
bool DeleteInColumnBlock(CLumView& view, bool forward);
// Copy and cut of the block, its rows with line feeds, marked as a block.
bool CopyColumnBlock(CLumView& view);
bool CutColumnBlock(CLumView& view);
// Paste of bytes: a marked block's rows at one column on successive lines, from the
// block's top left or the caret; a single line typed into every line of a held block.
// False when bytes are to be pasted as a stream at the caret.
bool PasteIntoColumns(CLumView& view, const std::string& bytes, bool markedBlock);

// --- drag and drop ---
// Whether a press at point lies inside the block's rectangle, where it may drag it out.
bool InsideColumnBlock(const CLumView& view, QPoint point);
// The block's rows for a drag, marked as a block; nothing when the copy cannot be made.
std::unique_ptr<QMimeData> ColumnDragData(const CLumView& view);
// After the block was dragged out with result move: removes it, unless the drop into its
// own document already did.
void FinishColumnDrag(CLumView& view, bool moved);
// A block's rows dropped at point: inserted there as a block, which becomes the view's.
// A move out of a view of the same document removes the source block first (a drop onto
// it is refused). False when nothing went in.
bool DropColumnRows(CLumView& view, QPoint point, const std::string& bytes, bool move);

// Draws the block over what the painter drew: a rectangle in the selection's colours, or
// a bar at each line of a block of no width.
void PaintColumnBlock(const CLumView& view, QPainter& painter, const QRect& clip);

}  // namespace lum
