#pragma once
// Select all, copy, cut, paste, append to the clipboard and the keypad's line copy and
// line cut. The clipboard holds Unicode text: the document's bytes, line feeds as they
// are, are decoded in the document's encoding on the way out and encoded
// back on the way in, where carriage returns are dropped. Beside the text go the
// selection's exact bytes, which a paste into a document of the same encoding takes as
// they stand (view/clip_data.h).

#include <optional>
#include <span>
#include <string>

#include "view/view_commands.h"

namespace lum {

std::span<const ViewCommand> ClipboardCommands();

// The selection's bytes; nothing when the copy cannot be made, ExportSelection after
// saying "Insufficient memory" (another program asking for the primary selection gets
// nothing, without a message).
std::optional<std::string> SelectionBytes(const CLumView& view);
std::optional<std::string> ExportSelection(const CLumView& view);
// Pastes bytes (view/clip_data.h) at the caret as one block, as Paste does, in place of
// the selection; refuses nothing (a text the document's encoding cannot hold) before the
// selection goes. False when nothing went in.
bool InsertPasted(CLumView& view, const std::optional<std::string>& bytes);

}  // namespace lum
