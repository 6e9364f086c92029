// The capture names of the highlight queries and the classes they paint.

#include <gtest/gtest.h>

#include "syntax/capture_classes.h"

namespace lum::test {
namespace {

// The rows pin both the fallback and its exceptions. "keyword.function" takes the class of
// "keyword", while "keyword.directive" has a class of its own, and "string.special.key" is a Type
// although "string.special.symbol" stays a String. "variable" and "punctuation.bracket" are
// transparent, yet "variable.builtin" and "punctuation.special" paint. The empty name must give an
// answer too: transparent, like "none".
TEST(CaptureClasses, ANameTakesTheClassOfItsLongestKnownPrefix) {
    struct Case {
        const char* name;
        CapturePaint paint;
        SyntaxClass syntaxClass;
    };
    // clang-format off
    const Case cases[] = {
        {"keyword",               CapturePaint::Class,       SyntaxClass::CKeyword},
        {"keyword.function",      CapturePaint::Class,       SyntaxClass::CKeyword},
        {"keyword.directive",     CapturePaint::Class,       SyntaxClass::Preprocessor},
        {"string",                CapturePaint::Class,       SyntaxClass::String},
        {"string.special.key",    CapturePaint::Class,       SyntaxClass::Type},
        {"string.special.symbol", CapturePaint::Class,       SyntaxClass::String},
        {"function.builtin",      CapturePaint::Class,       SyntaxClass::Function},
        {"constant.builtin",      CapturePaint::Class,       SyntaxClass::Constant},
        {"variable.builtin",      CapturePaint::Class,       SyntaxClass::Constant},
        {"variable",              CapturePaint::Transparent, SyntaxClass::Plain},
        {"variable.parameter",    CapturePaint::Transparent, SyntaxClass::Plain},
        {"punctuation.bracket",   CapturePaint::Transparent, SyntaxClass::Plain},
        {"punctuation.special",   CapturePaint::Class,       SyntaxClass::Operator},
        {"none",                  CapturePaint::Transparent, SyntaxClass::Plain},
        {"clean",                 CapturePaint::Transparent, SyntaxClass::Plain},
        {"",                      CapturePaint::Transparent, SyntaxClass::Plain},
        {"comment.documentation", CapturePaint::Class,       SyntaxClass::Comment},
        {"number.float",          CapturePaint::Class,       SyntaxClass::Number},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CaptureClass got = ClassOfCapture(c.name);
        // Both fields are compared, because a transparent capture must also carry Plain: the rows
        // allow no other class there. EXPECT lets the loop go on after a failure, and the streamed
        // name tells which row it was.
        EXPECT_EQ(got.paint, c.paint) << c.name;
        EXPECT_EQ(got.syntaxClass, c.syntaxClass) << c.name;
    }
}

}  // namespace
}  // namespace lum::test
