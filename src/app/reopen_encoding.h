#pragma once
// Reopen with encoding: the person picks the encoding the document's bytes are read in.
// The bytes stay as they are; only how they show, step and search changes.

class QWidget;

namespace lum {

class CLumDoc;

void ReopenWithEncoding(CLumDoc& doc, QWidget* parent);

}  // namespace lum
