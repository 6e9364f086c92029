#pragma once
// Which grammar colours a language. C and C++ have grammars too but keep the keyword
// scanner unless full colouring is asked for; CMake has no grammar the build can fetch.

#include <string_view>

#include "display/file_language.h"

namespace lum {

struct GrammarPackage;

// The grammar of language, or nullptr when it has none.
const GrammarPackage* GrammarOf(Language language);

// Whether keywords that C++ adds to C are told apart (the C++ keyword class).
bool SplitsCppKeywords(Language language);

}  // namespace lum
