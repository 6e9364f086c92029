#include "search/perl_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string_view>

#include "base/lum_assert.h"
#include "text/utf8.h"

namespace lum {
namespace {

// The compile options for the bytes the pattern will meet.
std::uint32_t EncodingOptions(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        // \C could split a character; a pattern asking for it is refused.
        return PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;
    case TextEncoding::Ansi: return PCRE2_UCP;  // bytes read as Latin-1 code points
    case TextEncoding::Oem: break;
    }
    return 0;
}

// PCRE2 counts the offset of a compile error in bytes; the person counts characters.
std::size_t CharacterOffset(std::string_view pattern, std::size_t byteOffset, bool utf8) {
    if (!utf8)
        return byteOffset;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < byteOffset && i < pattern.size(); ++i)
        if (!utf8::IsContinuation(static_cast<unsigned char>(pattern[i])))
            ++characters;
    return characters;
}

std::string CompileErrorText(int code, std::size_t offset) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code) + " at offset " + std::to_string(offset);
    return reinterpret_cast<const char*>(buffer) + std::string(" at offset ") + std::to_string(offset);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// After "(?" at p: the group forms whose meaning does not depend on what stands around the
// line: non-capturing groups, branch resets, comments, named groups, named back-references
// and options that only fold case, let "." take line feeds, turn greediness or capturing.
bool IsSafeGroupStart(std::string_view pattern, std::size_t p) {
    auto at = [&](std::size_t i) { return i < pattern.size() ? pattern[i] : '\0'; };
    const char c = at(p);
    if (c == ':' || c == '|' || c == '#' || c == '\'')
        return true;
    if (c == '<')
        return IsAsciiLetter(at(p + 1)) || at(p + 1) == '_';
    if (c == 'P')
        return at(p + 1) == '<' || at(p + 1) == '=';
    std::size_t end = p;
    while (IsAsciiLetter(at(end))) {
        if (std::string_view("imnsUJ").find(at(end)) == std::string_view::npos)
            return false;
        ++end;
    }
    return end > p && (at(end) == ')' || at(end) == ':');
}

// A conservative reading of the pattern's text: anything that could make a match in a line
// alone fail among its neighbours, or make a match over many lines hide one that starts
// later, answers no. Text inside classes, quotes and comments is read as if it were live,
// which can only answer no where yes was right. The character after a backslash is always
// part of its escape, so skipping it never hides live text.
bool ReadsTheSameAmongLines(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '\\') {
            // Subject anchors, \K, and the escapes that match line ends as atomic wholes.
            if (std::string_view("AzZGKXR").find(next) != std::string_view::npos && next != '\0')
                return false;
            if (next == 'g' && i + 2 < pattern.size() && (pattern[i + 2] == '<' || pattern[i + 2] == '\''))
                return false;  // a subroutine call
            ++i;
            continue;
        }
        if (c == '(' && next == '*')
            return false;  // verbs, alpha assertions, atomic groups, newline conventions
        if (c == '(' && next == '?' && !IsSafeGroupStart(pattern, i + 2))
            return false;  // lookaround, atomic groups, conditions, recursion, option changes
        if ((c == '*' || c == '+' || c == '?' || c == '}') && next == '+')
            return false;  // a possessive repeat
    }
    return true;
}

}  // namespace

void PerlRegex::CodeFree::operator()(pcre2_real_code_8* code) const { pcre2_code_free(code); }

PerlRegex::PerlRegex(std::string_view pattern, const PerlRegexOptions& options)
    : m_utf8(options.encoding == TextEncoding::Utf8) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (context == nullptr) {
        m_error = "out of memory";
        return;
    }
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    if (options.wholeWord)
        pcre2_set_compile_extra_options(context, PCRE2_EXTRA_MATCH_WORD);
    // A line never holds a line feed, so multi-line anchors change nothing there; over many
    // lines at once they make ^ and $ stand at every line's ends.
    std::uint32_t flags = PCRE2_MULTILINE | EncodingOptions(options.encoding);
    if (options.ignoreCase)
        flags |= PCRE2_CASELESS;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    const auto* text = reinterpret_cast<PCRE2_SPTR>(pattern.empty() ? "" : pattern.data());
    m_code.reset(pcre2_compile(text, pattern.size(), flags, &errorCode, &errorOffset, context));
    pcre2_compile_context_free(context);
    if (!m_code) {
        m_error = CompileErrorText(errorCode, CharacterOffset(pattern, errorOffset, m_utf8));
        return;
    }
    std::uint32_t groups = 0;
    pcre2_pattern_info(m_code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    m_groupCount = static_cast<int>(groups);
    m_jit = pcre2_jit_compile(m_code.get(), PCRE2_JIT_COMPLETE) == 0;
    m_scansManyLines = ReadsTheSameAmongLines(pattern);
}

int PerlRegex::GroupNumber(std::string_view name) const {
    if (!m_code)
        return -1;
    const std::string zeroEnded(name);
    PCRE2_SPTR first = nullptr, last = nullptr;
    const int entrySize =
        pcre2_substring_nametable_scan(m_code.get(), reinterpret_cast<PCRE2_SPTR>(zeroEnded.c_str()), &first, &last);
    if (entrySize <= 0 || first == nullptr)
        return -1;
    // Each entry begins with the group's number in two bytes, high byte first.
    return (first[0] << 8) | first[1];
}

PerlMatcher::PerlMatcher(const PerlRegex& regex) : m_regex(regex) {
    if (!regex.IsValid())
        return;
    m_data = pcre2_match_data_create_from_pattern(regex.Code(), nullptr);
    m_context = pcre2_match_context_create(nullptr);
    if (m_context != nullptr) {
        pcre2_set_match_limit(m_context, kPerlMatchLimit);
        pcre2_set_depth_limit(m_context, kPerlDepthLimit);
        if (regex.HasJit()) {
            // The JIT's own stack: 32 KB to start, up to 4 MB before the match counts as runaway.
            m_stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
            if (m_stack != nullptr)
                pcre2_jit_stack_assign(m_context, nullptr, m_stack);
        }
    }
    if (m_data != nullptr) {
        m_ovector = pcre2_get_ovector_pointer(m_data);
        m_pairs = pcre2_get_ovector_count(m_data);
    }
}

PerlMatcher::~PerlMatcher() {
    pcre2_match_data_free(m_data);
    pcre2_match_context_free(m_context);
    pcre2_jit_stack_free(m_stack);
}

MatchStatus PerlMatcher::Find(std::string_view subject, std::size_t from, bool anchored, bool notEmptyAtFrom) {
    LUM_ASSERT(from <= subject.size());
    if (m_data == nullptr || m_context == nullptr)
        return m_regex.IsValid() ? MatchStatus::Runaway : MatchStatus::NoMatch;  // out of memory
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? "" : subject.data());
    const std::uint32_t options = notEmptyAtFrom ? PCRE2_NOTEMPTY_ATSTART : 0;
    int rc = 0;
    // The JIT has no anchoring at match time; the interpreter does, under the same limits.
    if (m_regex.HasJit() && !anchored)
        rc = pcre2_jit_match(m_regex.Code(), text, subject.size(), from, options, m_data, m_context);
    else
        rc = pcre2_match(m_regex.Code(), text, subject.size(), from, options | (anchored ? PCRE2_ANCHORED : 0), m_data,
                         m_context);
    if (rc >= 0)
        return MatchStatus::Match;
    switch (rc) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
    case PCRE2_ERROR_NOMEMORY: return MatchStatus::Runaway;
    default: return MatchStatus::NoMatch;
    }
}

std::size_t PerlMatcher::GroupStart(int n) const {
    if (n < 0 || static_cast<std::uint32_t>(n) >= m_pairs)
        return kUnset;
    const std::size_t start = m_ovector[2 * n];
    return start == PCRE2_UNSET ? kUnset : start;
}

std::size_t PerlMatcher::GroupEnd(int n) const {
    if (n < 0 || static_cast<std::uint32_t>(n) >= m_pairs)
        return kUnset;
    const std::size_t end = m_ovector[2 * n + 1];
    return end == PCRE2_UNSET ? kUnset : end;
}

}  // namespace lum
