#pragma once
// Caret movement, and with Shift the selection it makes. A plain movement clears the
// selection unless the state's m_extendSelection is set (the mouse sets it while it drags);
// the Shift variants anchor the selection, run the plain movement with the flag set and
// move the end of the selection at which the caret stands. Line numbers are kept by the
// line feeds crossed, never recounted from the start.

#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> MovementCommands();

// Ctrl+Home and Ctrl+End, which other parts of the view use as steps of their own.
void MoveToTextStart(CLumView& view);
void MoveToTextEnd(CLumView& view);

}  // namespace lum
