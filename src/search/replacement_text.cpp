/*
 * Turns a replacement template into a list of parts once, then expands that list for each match.
 * Parsing checks group references against the compiled regex and stops at the first bad one,
 * leaving a message in m_error. Expansion walks the parts in order and differs only in where a
 * group's text comes from: a matcher's offsets, or a given whole match.
 */
#include "search/replacement_text.h"

#include "text/utf8.h"

namespace lum {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Turns a byte offset into a character offset by counting the bytes before it that are not
// continuation bytes. In "é$9" the "$" is at byte 2 but character 1.
std::size_t CharacterOffset(std::string_view text, std::size_t at, bool utf8) {
    if (!utf8)
        return at;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (!utf8::IsContinuation(static_cast<unsigned char>(text[i])))
            ++characters;
    return characters;
}

// The largest group number the text may name; more digits than this cannot be a group.
constexpr int kMaxGroup = 65535;

}  // namespace

ReplacementText::ReplacementText(std::string_view text, const PerlRegex& regex) { Parse(text, regex); }

// A part is literal text followed by at most one group, so text joins the last part until that
// part has its group. "a$1b" gives "a" with group 1, then "b" with no group.
void ReplacementText::AddLiteral(std::string_view text) {
    if (m_parts.empty() || m_parts.back().group >= 0)
        m_parts.push_back({});
    m_parts.back().literal.append(text);
}

void ReplacementText::AddGroup(int group) {
    if (m_parts.empty() || m_parts.back().group >= 0)
        m_parts.push_back({});
    m_parts.back().group = group;
}

// Keeps the first error only; the offset points at the start of the reference.
void ReplacementText::Fail(const std::string& what, std::string_view text, std::size_t at, bool utf8) {
    if (m_error.empty())
        m_error = what + " at offset " + std::to_string(CharacterOffset(text, at, utf8));
}

// "${" at i: a number or a name, then "}". Moves i past it.
bool ReplacementText::TakeBraced(std::string_view text, std::size_t& i, const PerlRegex& regex) {
    const std::size_t start = i;
    std::size_t p = i + 2;
    // A missing "}" leaves inside empty, so "${1" fails the same way as "${}".
    const std::size_t close = text.find('}', p);
    const std::string_view inside = close == std::string_view::npos ? std::string_view() : text.substr(p, close - p);
    bool number = !inside.empty(), name = !inside.empty() && IsNameStart(inside[0]);
    for (char c : inside) {
        number = number && IsDigit(c);
        name = name && IsNameChar(c);
    }
    if (!number && !name) {
        Fail("unfinished ${", text, start, regex.IsUtf8());
        return false;
    }
    int group = -1;
    if (number) {
        group = 0;
        // Growth stops once the value passes kMaxGroup, which keeps a long run of digits from
        // overflowing: "9999999" stays at 99999.
        for (char c : inside)
            group = group > kMaxGroup ? group : group * 10 + (c - '0');
    } else {
        group = regex.GroupNumber(inside);
        if (group < 0) {
            Fail("reference to a missing group named '" + std::string(inside) + "'", text, start, regex.IsUtf8());
            return false;
        }
    }
    if (!AddGroupOf(regex, group, inside, text, start))
        return false;
    i = close + 1;
    return true;
}

// Adds the group if the regex has it; group 0, the whole match, always passes. written is the
// reference as typed, for the message.
bool ReplacementText::AddGroupOf(const PerlRegex& regex, int group, std::string_view written, std::string_view text,
                                 std::size_t at) {
    if (group > regex.GroupCount()) {
        Fail("reference to a missing group " + std::string(written), text, at, regex.IsUtf8());
        return false;
    }
    AddGroup(group);
    return true;
}

void ReplacementText::Parse(std::string_view text, const PerlRegex& regex) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '$' && IsDigit(next)) {
            int group = next - '0';
            std::size_t length = 2;
            // At most two digits are read, so "$123" is group 12 followed by "3". There is no
            // fallback to one digit: "$10" fails when the regex has fewer than ten groups.
            if (i + 2 < text.size() && IsDigit(text[i + 2])) {
                group = group * 10 + (text[i + 2] - '0');
                length = 3;
            }
            if (!AddGroupOf(regex, group, text.substr(i + 1, length - 1), text, i))
                return;
            i += length;
        } else if (c == '$' && next == '&') {
            AddGroup(0);
            i += 2;
        } else if (c == '$' && next == '$') {
            AddLiteral("$");
            i += 2;
        } else if (c == '$' && next == '{') {
            if (!TakeBraced(text, i, regex))
                return;
        } else if (c == '\\' && next >= '1' && next <= '9') {
            // One digit only: "\12" is group 1 followed by "2". "\0" is no reference and stays
            // literal.
            if (!AddGroupOf(regex, next - '0', text.substr(i + 1, 1), text, i))
                return;
            i += 2;
        } else if (c == '\\' && (next == 'n' || next == 't' || next == '\\')) {
            AddLiteral(next == 'n' ? "\n" : next == 't' ? "\t" : "\\");
            i += 2;
        } else {
            // Every other character, "$" and "\" included, stands for itself.
            const std::size_t stop = text.find_first_of("$\\", i + 1);
            // The search began one past i, so at least one character is consumed and the loop
            // advances even when text[i] is a "$" or "\" that starts nothing.
            const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
            AddLiteral(text.substr(i, end - i));
            i = end;
        }
    }
}

template <class GroupText>
void ReplacementText::AppendParts(std::string& out, GroupText&& groupText) const {
    for (const Part& part : m_parts) {
        out.append(part.literal);
        if (part.group >= 0)
            out.append(groupText(part.group));
    }
}

// subject must be the text the matcher's offsets refer to. A group that took no part in the match,
// or whose end lies before its start, adds nothing.
void ReplacementText::Append(std::string_view subject, const PerlMatcher& matcher, std::string& out) const {
    AppendParts(out, [&](int group) {
        const std::size_t start = matcher.GroupStart(group), end = matcher.GroupEnd(group);
        if (start == PerlMatcher::kUnset || end == PerlMatcher::kUnset || end < start)
            return std::string_view();
        return subject.substr(start, end - start);
    });
}

// Works without a matcher: group 0 gives whole, and every other group expands to nothing.
void ReplacementText::AppendForText(std::string_view whole, std::string& out) const {
    AppendParts(out, [&](int group) { return group == 0 ? whole : std::string_view(); });
}

}  // namespace lum
