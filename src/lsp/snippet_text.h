#pragma once
// A completion's snippet as the plain text the program inserts: tab stops ($1, ${2}) go,
// placeholders (${1:name}, choices ${1|a,b|}) leave their first text, and escaped
// characters (\$, \}, \\) stand for themselves.

#include <string>
#include <string_view>

namespace lum {

std::string PlainTextOfSnippet(std::string_view snippet);

}  // namespace lum
