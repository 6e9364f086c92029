#pragma once
// Indentation that follows the code's blocks: after a line that opens a block ("{" at its
// end in C, C++, shell and JSON; ":" in Python) the new line goes one level deeper, and a
// "}" typed as the first thing on a line goes back to the indentation of the line that
// holds its "{". Braces and colons inside comments and quoted strings do not count; which
// bytes those are is told by the syntax scanner for C and C++ and by the language's line
// comment and quotes for the others.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/file_language.h"
#include "text/text_buffer.h"

namespace lum {

// How far the search for the "{" of a "}" looks up, in lines and in bytes; a block longer
// than this keeps the indentation the person gave it.
inline constexpr std::int32_t kBraceSearchLines = 5000;
inline constexpr std::int32_t kBraceSearchBytes = 4 << 20;

bool IndentsAfterBrace(Language language);
bool IndentsAfterColon(Language language);

// line with every byte of a comment or a quoted string (quotes included) made a blank, so
// that what is left is code. inBlockComment says whether the line begins inside a /* */
// comment (C and C++ only) and on return whether it ends inside one.
std::string CodeOfLine(std::string_view line, Language language, bool& inBlockComment);

// Whether a line whose text before the line break is line opens a block in language.
bool OpensBlock(std::string_view line, Language language, bool inBlockComment);

// One level of indentation: a tab, or tabLength blanks when blanks stand for tabs.
std::string IndentLevel(bool useBlanks, int tabLength);

// The "{" that the "}" at close matches, kNoPos when it lies in a comment or a string, is
// unmatched or stands further up than kBraceSearchLines lines or kBraceSearchBytes bytes
// (whichever comes first, the line holding the limit still read).
TextPos OpeningBraceOf(const TextBuffer& text, TextPos close, Language language);

// The blanks and tabs that begin the line of p.
std::string IndentationOfLine(const TextBuffer& text, TextPos p);

}  // namespace lum
