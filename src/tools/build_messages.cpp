#include "tools/build_messages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "text/utf8.h"

namespace lum {
namespace {

constexpr std::string_view kIncludedFrom = "In file included from ";
constexpr std::string_view kFrom = "from ";
constexpr int kTabStop = 8;  // gcc's -ftabstop unless told otherwise

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i])
            return false;
    return true;
}

// The words a message starts with after its place, and what they say of it.
struct SeverityWord {
    std::string_view word;  // lower case
    BuildSeverity severity;
};
constexpr auto kSeverityWords = std::to_array<SeverityWord>({
    {"fatal error", BuildSeverity::Error},
    {"internal compiler error", BuildSeverity::Error},
    {"error", BuildSeverity::Error},
    {"warning", BuildSeverity::Warning},
    {"note", BuildSeverity::Note},
    {"***", BuildSeverity::Error},  // make: "Makefile:3: *** missing separator.  Stop."
    {"undefined reference", BuildSeverity::Error},
    {"multiple definition", BuildSeverity::Error},
});

}  // namespace

BuildSeverity SeverityOfMessageText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    for (const SeverityWord& entry : kSeverityWords) {
        if (!StartsWithNoCase(text, entry.word))
            continue;
        // A whole word: "error:", "error C2065", not "errors.c".
        const std::size_t end = entry.word.size();
        if (end == text.size() || text[end] == ':' || text[end] == ' ' || entry.word == "***")
            return entry.severity;
    }
    return BuildSeverity::Info;
}

namespace {

// The digits at text[at...] as a line or column number (saturating), moving at past them.
std::optional<std::int32_t> ReadNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || !IsDigit(text[at]))
        return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    return static_cast<std::int32_t>(value);
}

// Whether name can be the file of a message. Names with blanks are rare and sentences
// with a time of day in them are not ("Build started 12:30:45"), so a blank is allowed
// only in a name that has a folder in it; "ld: a.o" is a program's prefix, not a name.
bool LooksLikeFileName(std::string_view name) {
    if (name.empty() || IsBlank(name.front()) || name.find('\t') != std::string_view::npos)
        return false;
    if (name.find(": ") != std::string_view::npos)
        return false;
    if (name.find(' ') != std::string_view::npos && name.find('/') == std::string_view::npos)
        return false;
    for (char c : name)
        if (!IsDigit(c))
            return true;
    return false;  // a number alone is a time or a count
}

// "file:line:" or "file:line:col:" starting at text[start]; at moves past the last ':'.
// With allowComma, the place may also end at ',' or at the end of the text (a link of
// an include chain).
std::optional<BuildPlace> ReadColonPlace(std::string_view text, std::size_t start, std::size_t& at, bool allowComma) {
    std::size_t colon = text.find(':', start);
    while (colon != std::string_view::npos && (colon + 1 >= text.size() || !IsDigit(text[colon + 1])))
        colon = text.find(':', colon + 1);
    if (colon == std::string_view::npos || !LooksLikeFileName(text.substr(start, colon - start)))
        return std::nullopt;
    BuildPlace place;
    place.fileStart = start;
    place.fileLength = colon - start;
    at = colon + 1;
    place.line = *ReadNumber(text, at);
    auto endsPlace = [&](std::size_t i) {
        return i < text.size() ? text[i] == ':' || (allowComma && text[i] == ',') : allowComma;
    };
    if (!endsPlace(at))
        return std::nullopt;
    if (at < text.size() && text[at] == ':' && at + 1 < text.size() && IsDigit(text[at + 1])) {
        std::size_t col = at + 1;
        const std::int32_t column = *ReadNumber(text, col);
        if (endsPlace(col)) {
            place.column = column;
            at = col;
        }
    }
    if (at < text.size())
        ++at;
    return place;
}

// "file(line): " or "file(line,col): ", with an optional blank before the ':'.
std::optional<BuildPlace> ReadParenPlace(std::string_view text, std::size_t& at) {
    std::size_t paren = text.find('(');
    while (paren != std::string_view::npos && (paren + 1 >= text.size() || !IsDigit(text[paren + 1])))
        paren = text.find('(', paren + 1);
    if (paren == std::string_view::npos || !LooksLikeFileName(text.substr(0, paren)))
        return std::nullopt;
    BuildPlace place;
    place.fileLength = paren;
    at = paren + 1;
    place.line = *ReadNumber(text, at);
    if (at < text.size() && text[at] == ',') {
        ++at;
        std::optional<std::int32_t> column = ReadNumber(text, at);
        if (!column)
            return std::nullopt;
        place.column = *column;
    }
    if (at >= text.size() || text[at] != ')')
        return std::nullopt;
    ++at;
    if (at < text.size() && text[at] == ' ')
        ++at;
    if (at >= text.size() || text[at] != ':')
        return std::nullopt;
    ++at;
    return place;
}

// A link of an include chain: "In file included from b.h:2," or "  from a.c:1:". The
// chain goes on while a link ends with ','.
std::optional<BuildPlace> ReadIncludeLink(std::string_view line, std::size_t nameStart, bool& more) {
    std::size_t at = 0;
    std::optional<BuildPlace> place = ReadColonPlace(line, nameStart, at, true);
    more = place && at > 0 && at <= line.size() && line[at - 1] == ',';
    return place;
}

}  // namespace

BuildLine BuildLineReader::Read(std::string_view line) {
    const bool chained = std::exchange(m_inIncludeChain, false);
    if (line.empty())
        return {};
    if (line.starts_with(kIncludedFrom)) {
        if (std::optional<BuildPlace> place = ReadIncludeLink(line, kIncludedFrom.size(), m_inIncludeChain))
            return {BuildSeverity::Include, place};
        return {};
    }
    if (IsBlank(line.front())) {
        // Source excerpts and carets stand indented; so do the further links of a chain.
        if (!chained)
            return {};
        const std::size_t word = line.find_first_not_of(" \t");
        if (word == std::string_view::npos || line.substr(word, kFrom.size()) != kFrom)
            return {};
        if (std::optional<BuildPlace> place = ReadIncludeLink(line, word + kFrom.size(), m_inIncludeChain))
            return {BuildSeverity::Include, place};
        return {};
    }
    std::size_t at = 0;
    std::optional<BuildPlace> place = ReadColonPlace(line, 0, at, false);
    if (!place)
        place = ReadParenPlace(line, at);
    if (!place)
        return {};
    return {SeverityOfMessageText(line.substr(at)), place};
}

std::optional<MakeDirectoryChange> ReadMakeDirectory(std::string_view line) {
    static constexpr std::string_view kEntering = ": Entering directory ";
    static constexpr std::string_view kLeaving = ": Leaving directory ";
    // Only make's own lines: its name (maybe "make[2]") has no blank before the phrase.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line.substr(0, colon).find(' ') != std::string_view::npos)
        return std::nullopt;
    MakeDirectoryChange change;
    std::string_view rest = line.substr(colon);
    if (rest.starts_with(kEntering)) {
        rest.remove_prefix(kEntering.size());
    } else if (rest.starts_with(kLeaving)) {
        change.entering = false;
        rest.remove_prefix(kLeaving.size());
    } else {
        return std::nullopt;
    }
    // Quoted '...', `...' or with the typographic quotes of a UTF-8 locale.
    for (std::string_view open : {"'", "`", "\u2018"}) {
        if (rest.starts_with(open)) {
            rest.remove_prefix(open.size());
            break;
        }
    }
    for (std::string_view close : {"'", "\u2019"}) {
        if (rest.ends_with(close)) {
            rest.remove_suffix(close.size());
            break;
        }
    }
    if (rest.empty())
        return std::nullopt;
    change.folder = std::string(rest);
    return change;
}

std::size_t ByteOffsetOfColumn(std::string_view lineText, std::int32_t column, ColumnUnit unit) {
    if (column <= 1)
        return 0;
    if (unit == ColumnUnit::Bytes)
        return std::min<std::size_t>(static_cast<std::size_t>(column) - 1, lineText.size());
    std::int64_t col = 1;
    for (std::size_t at = 0; at < lineText.size();) {
        const utf8::Char ch = utf8::DecodeAt(lineText, at);
        // gcc counts a byte that is no character as one column.
        const std::int64_t next = ch.code == '\t' && ch.valid ? (col - 1) / kTabStop * kTabStop + kTabStop + 1
                                  : ch.valid                  ? col + utf8::Columns(ch.code)
                                                              : col + 1;
        if (column < next)
            return at;
        col = next;
        at += static_cast<std::size_t>(ch.length);
    }
    return lineText.size();
}

std::string WithoutTerminalEscapes(std::string_view line) {
    constexpr char kEscape = '\x1b';
    std::string out;
    out.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t escape = line.find(kEscape, at);
        out.append(line.substr(at, escape == std::string_view::npos ? std::string_view::npos : escape - at));
        if (escape == std::string_view::npos)
            break;
        at = escape + 1;
        if (at >= line.size())
            break;
        const char kind = line[at++];
        if (kind == '[') {
            // Parameters and intermediates up to the final byte.
            while (at < line.size() && !(line[at] >= 0x40 && line[at] <= 0x7e))
                ++at;
            if (at < line.size())
                ++at;
        } else if (kind == ']') {
            // Up to BEL or the string terminator ESC '\'.
            while (at < line.size() && line[at] != '\a' &&
                   !(line[at] == kEscape && at + 1 < line.size() && line[at + 1] == '\\'))
                ++at;
            at = std::min(line.size(), at + (at < line.size() && line[at] == kEscape ? 2 : 1));
        }
    }
    return out;
}

}  // namespace lum
