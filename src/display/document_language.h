#pragma once
// The language of an open document: told from its path and, for a script without an
// extension, from the first line of its text.

#include "display/file_language.h"

namespace lum {

class CLumDoc;

Language LanguageOfDocument(const CLumDoc& doc);

}  // namespace lum
