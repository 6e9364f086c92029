#pragma once
// Splits one line of C or C++ source into runs of one colour class each. The scanner is a
// table-driven heuristic: it knows whole words of the keyword tables, block and line
// comments, and double-quoted strings only so far as to keep comment markers and
// keywords inside them uncoloured. Numbers, strings and character literals keep the
// plain colours.
//
// The one piece of state that passes from a line to the next is whether the line begins
// inside a /* ... */ comment; the caller owns it and hands it through every line in
// order, also through lines it does not draw (BlockCommentAfterLine is the cheap way).

#include <cstddef>
#include <string_view>
#include <vector>

#include "display/syntax_keywords.h"

namespace lum {

// A piece [m_start, m_start + m_length) of the scanned line, never empty.
struct SyntaxRun {
    std::size_t start = 0;
    std::size_t length = 0;
    SyntaxClass syntaxClass = SyntaxClass::Plain;

    bool operator==(const SyntaxRun&) const = default;
};

// Replaces runs with the runs of line, in order; joined they give back line exactly. An
// empty line gives no runs. line is the text as drawn (after any glyph substitution,
// without its line feed). inBlockComment says on entry whether the line begins inside a
// block comment and on return whether it ends inside one.
void ScanLine(std::string_view line, bool& inBlockComment, std::vector<SyntaxRun>& runs);

// The value ScanLine leaves in inBlockComment for line, computed without building runs
// or looking up words. Callers that keep the state per line (to colour any line without
// rescanning from the top) use this for lines they do not draw.
bool BlockCommentAfterLine(std::string_view line, bool inBlockComment);

inline std::string_view RunText(std::string_view line, const SyntaxRun& run) {
    return line.substr(run.start, run.length);
}

}  // namespace lum
