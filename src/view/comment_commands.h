#pragma once
// Toggling the line comments of the selected lines or of the caret line, with the line
// comment of the document's language (display/file_language.h); the rule for a mix of
// commented and plain lines is text/line_comments.h's.

#include <span>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> CommentCommands();

}  // namespace lum
