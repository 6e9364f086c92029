#pragma once
// The colour class of each capture name of the highlight queries, by one table. A name is
// dotted ("function.builtin"); its longest prefix in the table decides, so a name the
// table does not know still takes the class of its family.

#include <optional>
#include <string_view>

#include "display/syntax_keywords.h"

namespace lum {

// How a capture paints the bytes of its node.
enum class CapturePaint : std::uint8_t {
    Transparent,  // leaves whatever an enclosing node gave (variables, punctuation)
    Class,        // paints the class
};

struct CaptureClass {
    CapturePaint paint = CapturePaint::Transparent;
    SyntaxClass syntaxClass = SyntaxClass::Plain;
};

CaptureClass ClassOfCapture(std::string_view name);

}  // namespace lum
