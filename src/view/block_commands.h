#pragma once
// The commands that rebuild a block of text or bring text from files: case, number base,
// blanks and tabs, reformatting, inserting a file at the caret, and opening the file whose
// name stands under the caret. The text operations themselves are the document's; here
// the caret and the selection are placed after them.

#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> BlockCommands();

}  // namespace lum
