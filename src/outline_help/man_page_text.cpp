#include "outline_help/man_page_text.h"

#include "outline_help/man_pages.h"

namespace lum {
namespace {

constexpr char kBackspace = '\b';
constexpr char kEscape = '\x1b';
// U+2010 HYPHEN, which groff writes for "-" in names such as "systemd-journald".
constexpr std::string_view kUtf8Hyphen = "\xe2\x80\x90";

// The length of the UTF-8 sequence starting at i (1 for a byte that starts none).
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xE2 gives 3. A continuation byte (0x80 to 0xBF) met here
    // gives 1.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    // A sequence cut off by the end of the text, or broken by a wrong byte below, counts as one
    // byte, so callers keep moving forward and stay inside the text.
    if (i + length > s.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// The page's characters, one style per byte; links come later.
struct StyledText {
    std::string text;
    std::vector<std::uint8_t> styles;
    void Append(std::string_view ch, std::uint8_t style) {
        text += ch;
        // One entry per byte, not per character, so that styles[i] belongs to text[i].
        styles.insert(styles.end(), ch.size(), style);
    }
};

// Applies "ESC [ params m" to style; other escape sequences (cursor moves, OSC hyperlinks
// ended by BEL or ESC \, two-byte sequences) are only skipped. Returns the index after the
// sequence.
std::size_t ReadEscape(std::string_view s, std::size_t i, std::uint8_t& style) {
    std::size_t k = i + 1;
    if (k >= s.size())
        return k;
    if (s[k] == ']') {
        // Starts at the "]" and stops at BEL (one byte) or ESC (two bytes with its "\"). The min
        // covers an ESC that is the last byte. An unfinished sequence swallows the rest of the
        // text.
        std::size_t end = s.find_first_of("\x07\x1b", k);
        if (end == std::string_view::npos)
            return s.size();
        return s[end] == '\x07' ? end + 1 : std::min(end + 2, s.size());
    }
    if (s[k] == '(' || s[k] == ')')  // a character set choice: ESC ( B
        return std::min(k + 2, s.size());
    if (s[k] != '[')
        return std::min(k + 1, s.size());
    const std::size_t paramsStart = ++k;
    // Parameters run up to the first byte from "@" to "~", which names the command. If the text
    // ends before it, style is left alone.
    while (k < s.size() && !(s[k] >= '@' && s[k] <= '~'))
        ++k;
    if (k >= s.size())
        return k;
    if (s[k] == 'm') {
        std::string_view params = s.substr(paramsStart, k - paramsStart);
        std::size_t start = 0;
        // The body runs at least once, so "ESC[m" with no parameters resets the style like "0".
        // "1;4" adds bold, then underline; parameters not named here change nothing.
        do {
            std::size_t end = params.find(';', start);
            std::string_view p = params.substr(start, end == std::string_view::npos ? end : end - start);
            if (p.empty() || p == "0")
                style = kManPlain;
            else if (p == "1")
                style |= kManBold;
            else if (p == "4")
                style |= kManUnderline;
            else if (p == "22")
                style &= static_cast<std::uint8_t>(~kManBold);
            else if (p == "24")
                style &= static_cast<std::uint8_t>(~kManUnderline);
            start = end == std::string_view::npos ? end : end + 1;
        } while (start != std::string_view::npos);
    }
    return k + 1;
}

bool IsControlByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// One character cell: a character and whatever was struck over it with backspaces. A
// control character after a backspace strikes nothing: the cell ends, and the control
// character is read (and dropped, or kept as a line feed or tab) like any other.
// Returns the index after the cell.
std::size_t ReadCell(std::string_view s, std::size_t i, std::uint8_t sgrStyle, StyledText& out) {
    std::string_view shown = s.substr(i, CharLength(s, i));
    std::uint8_t style = sgrStyle;
    i += shown.size();
    while (i + 1 < s.size() && s[i] == kBackspace && !IsControlByte(s[i + 1])) {
        std::string_view over = s.substr(i + 1, CharLength(s, i + 1));
        if (over == shown)
            style |= kManBold;
        else if (shown == "_")
            style |= kManUnderline, shown = over;
        else if (over == "_")
            style |= kManUnderline;
        else
            shown = over;  // a made-up glyph ("+\bo"): the last one drawn is the closest
        i += 1 + over.size();
    }
    out.Append(shown, style);
    return i;
}

StyledText DecodeFormatting(std::string_view s) {
    StyledText out;
    // Half the input is a guess, as overstruck text shrinks; the string still grows when needed.
    out.text.reserve(s.size() / 2);
    std::uint8_t sgrStyle = kManPlain;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == static_cast<unsigned char>(kEscape))
            i = ReadEscape(s, i, sgrStyle);
        else if (c == '\n' || c == '\t')
            out.Append(s.substr(i++, 1), kManPlain);
        else if (c < 0x20 || c == 0x7F)
            ++i;
        else
            i = ReadCell(s, i, sgrStyle, out);
    }
    return out;
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-' || c == '+' || c == ':';
}

struct Link {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string target;
};

// The start of the name that ends just before end, hyphens written as U+2010 included.
std::size_t NameStart(std::string_view text, std::size_t end) {
    std::size_t start = end;
    for (;;) {
        if (start > 0 && IsNameByte(text[start - 1]))
            --start;
        else if (start >= kUtf8Hyphen.size() &&
                 text.substr(start - kUtf8Hyphen.size(), kUtf8Hyphen.size()) == kUtf8Hyphen)
            start -= kUtf8Hyphen.size();
        else
            return start;
    }
}

// Leading punctuation ("--foo(1)", ".foo(1)") belongs to the sentence, not the name.
std::size_t SkipLeadingPunctuation(std::string_view text, std::size_t start, std::size_t end) {
    // In "--foo(1)" start moves two bytes, to the "f". If nothing but such characters stands
    // before the bracket, start reaches end and the name is empty.
    while (start < end) {
        if (std::string_view(".-+:0123456789").find(text[start]) != std::string_view::npos)
            ++start;
        else if (text.substr(start, kUtf8Hyphen.size()) == kUtf8Hyphen)
            start += kUtf8Hyphen.size();
        else
            break;
    }
    return start;
}

std::string NameFrom(std::string_view shown) {
    std::string name;
    for (std::size_t i = 0; i < shown.size();) {
        // The three bytes of U+2010 become one "-", so the link target is spelled with the ASCII
        // hyphen while the shown text keeps its own.
        if (shown.substr(i, kUtf8Hyphen.size()) == kUtf8Hyphen) {
            name += '-';
            i += kUtf8Hyphen.size();
        } else {
            name += shown[i++];
        }
    }
    return name;
}

// Every "name(N)" with N a section that starts with a digit.
std::vector<Link> FindReferences(std::string_view text) {
    std::vector<Link> links;
    // The search goes on just behind this "(", not behind its ")": in "(see open(2))" the outer
    // bracket is rejected and the inner one still found. Links come out in ascending order, which
    // DecodeManOutput relies on.
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        std::size_t close = text.find(')', open);
        // With no ")" after this bracket there is none after a later one either.
        if (close == std::string_view::npos)
            break;
        std::string_view section = text.substr(open + 1, close - open - 1);
        // The digit test turns away ordinary text such as "file(s)".
        if (!IsManSection(section) || section.front() < '0' || section.front() > '9')
            continue;
        const std::size_t start = SkipLeadingPunctuation(text, NameStart(text, open), open);
        const std::string name = NameFrom(text.substr(start, open - start));
        if (IsManPageWord(name))
            links.push_back({start, close + 1, name + "(" + std::string(section) + ")"});
    }
    return links;
}

}  // namespace

std::string ManPageText::Plain() const {
    std::string plain;
    for (const ManRun& run : runs)
        plain += run.text;
    return plain;
}

ManPageText DecodeManOutput(std::string_view formatted) {
    const StyledText styled = DecodeFormatting(formatted);
    const std::vector<Link> links = FindReferences(styled.text);
    ManPageText page;
    std::size_t nextLink = 0;
    for (std::size_t i = 0; i < styled.text.size();) {
        while (nextLink < links.size() && links[nextLink].end <= i)
            ++nextLink;
        const bool inLink = nextLink < links.size() && links[nextLink].start <= i;
        std::size_t end = inLink                    ? links[nextLink].end
                          : nextLink < links.size() ? links[nextLink].start
                                                    : styled.text.size();
        // Cut the stretch where the style changes.
        std::size_t cut = i + 1;
        while (cut < end && styled.styles[cut] == styled.styles[i])
            ++cut;
        ManRun run{styled.text.substr(i, cut - i), styled.styles[i], inLink ? links[nextLink].target : std::string()};
        if (!page.runs.empty() && page.runs.back().style == run.style && page.runs.back().link == run.link)
            page.runs.back().text += run.text;
        else
            page.runs.push_back(std::move(run));
        i = cut;
    }
    return page;
}

bool SplitManReference(std::string_view link, std::string& name, std::string& section) {
    std::size_t open = link.find('(');
    if (open == std::string_view::npos || link.empty() || link.back() != ')')
        return false;
    name = link.substr(0, open);
    // In "open(2)" the bracket is at 4 and the size is 7, leaving 7 - 4 - 2 = 1 byte. The last
    // byte is ")", so the "(" lies before it and the count cannot go below zero. Both outputs are
    // overwritten even when the result is false.
    section = link.substr(open + 1, link.size() - open - 2);
    return IsManPageWord(name) && IsManSection(section);
}

}  // namespace lum
