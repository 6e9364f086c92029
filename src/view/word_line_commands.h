#pragma once
// The editing commands other editors taught the hands: deleting the word before or after
// the caret (Ctrl+Backspace, Ctrl+Delete) and duplicating the caret line or the selected
// lines. Words are those of the caret movement (TextBuffer::PrevWordStart, NextWordStart).

#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> WordLineCommands();

}  // namespace lum
