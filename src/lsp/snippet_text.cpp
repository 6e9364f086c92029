#include "lsp/snippet_text.h"

namespace lum {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the snippet from at up to an unescaped stop character (or the end) into out;
// returns where it stopped.
std::size_t ReadPart(std::string_view s, std::size_t at, std::string_view stops, std::string& out);

// A "${" at at: the tab stop's number, then ":" and its text, "|" and choices, or "}".
std::size_t ReadBraced(std::string_view s, std::size_t at, std::string& out) {
    std::size_t i = at + 2;
    while (i < s.size() &&
           (IsDigit(s[i]) || s[i] == '_' || (s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
        ++i;
    if (i < s.size() && s[i] == ':')
        i = ReadPart(s, i + 1, "}", out);
    else if (i < s.size() && s[i] == '|') {
        i = ReadPart(s, i + 1, ",|", out);
        while (i < s.size() && s[i] != '|') {
            std::string dropped;
            i = ReadPart(s, i + 1, ",|", dropped);
        }
        if (i < s.size())
            ++i;  // the closing '|'
    }
    while (i < s.size() && s[i] != '}')
        ++i;
    return i < s.size() ? i + 1 : i;
}

std::size_t ReadPart(std::string_view s, std::size_t at, std::string_view stops, std::string& out) {
    std::size_t i = at;
    while (i < s.size() && stops.find(s[i]) == std::string_view::npos) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1];
            i += 2;
        } else if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '{') {
            i = ReadBraced(s, i, out);
        } else if (s[i] == '$' && i + 1 < s.size() && IsDigit(s[i + 1])) {
            i += 1;
            while (i < s.size() && IsDigit(s[i]))
                ++i;
        } else {
            out += s[i++];
        }
    }
    return i;
}

}  // namespace

std::string PlainTextOfSnippet(std::string_view snippet) {
    // At the top level nothing stops the text: a stray '}' or '|' is plain text.
    std::string text;
    ReadPart(snippet, 0, "", text);
    return text;
}

}  // namespace lum
