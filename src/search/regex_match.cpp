#include "search/regex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/utf8.h"

namespace lum {

bool RegexError = false;

namespace {

// The bitmap of known failures costs (tokens x line length) bits; beyond this many bits
// the matcher relies on the per-closure memo alone.
constexpr std::size_t kMaxFailureBits = std::size_t{1} << 28;

bool IsEmptyLineChain(const Token* chain) {
    // An empty line matches only «$», «^» and «^$».
    if (chain->type == TokenType::LineEnd)
        return chain->next == nullptr;
    if (chain->type != TokenType::LineStart)
        return false;
    const Token* next = chain->next;
    return next == nullptr || (next->type == TokenType::LineEnd && next->next == nullptr);
}

// Whether a token that consumes one byte takes c.
bool TakesByte(const Token* t, unsigned char c) {
    switch (t->type) {
    case TokenType::Literal: return c == t->literal;
    case TokenType::Any: return c != '\n';
    case TokenType::Class: return t->classSet->bytes.Has(c);
    case TokenType::NegatedClass: return !t->classSet->bytes.Has(c);
    default: return false;
    }
}

// What the matcher knows about one closure: its operand takes every byte of
// [runLo, runHi) and not the byte at runHi (or the line ends there), and the rest of
// the chain after the closure fails at every position of [failLo, runHi].
struct ClosureMemo {
    std::size_t runLo = 0;
    std::size_t runHi = 0;
    std::size_t failLo = 0;
    bool valid = false;
};

// One closure being backtracked: the rest of the chain is being tried at at, and will be
// tried further back down to from, where the closure began.
struct Frame {
    const Token* rest;
    std::size_t index;  // the closure's place in the chain
    std::size_t from;
    std::size_t at;
};

// A chain walker over one line. Whether the chain matches from a token at a position does
// not depend on where the match started, so what it learns about failures holds for every
// later start position: memoising those failures keeps nested closures (such as
// «a*a*a*a*a*b» on a line of a's) from taking exponential time, and never changes which
// match is found first, because only attempts known to fail are skipped.
class Matcher {
public:
    Matcher(std::string_view line, const Token* chain, bool utf8);
    // End of the match that starts at start (one past its last byte), or kNoMatch.
    std::ptrdiff_t MatchFrom(std::size_t start);

private:
    std::size_t Extent(std::size_t index, const Token* operand, std::size_t pos);
    bool NextUntried(std::size_t index, std::size_t from, std::size_t top, std::size_t& at);
    void MarkFailed(std::size_t index, std::size_t at);
    bool KnownFailed(std::size_t index, std::size_t at) const;
    bool Backtrack(const Token*& t, std::size_t& index, std::size_t& pos);
    bool Step(const Token* t, std::size_t& pos) const;
    std::size_t Take(const Token* t, std::size_t pos) const;
    std::size_t TakeCharOfClass(const Token* t, std::size_t pos) const;
    void CountStep();

    std::string_view m_line;
    const Token* m_chain;
    bool m_utf8;
    std::size_t m_tokens = 0;
    std::size_t m_steps = 0;
    std::size_t m_stepBudget;
    bool m_bitmapOn = false;
    // Scratch kept per thread so that matching line after line allocates nothing.
    static thread_local std::vector<ClosureMemo> s_memo;
    static thread_local std::vector<Frame> s_stack;
    static thread_local std::vector<std::uint64_t> s_failed;
};

thread_local std::vector<ClosureMemo> Matcher::s_memo;
thread_local std::vector<Frame> Matcher::s_stack;
thread_local std::vector<std::uint64_t> Matcher::s_failed;

Matcher::Matcher(std::string_view line, const Token* chain, bool utf8)
    : m_line(line), m_chain(chain), m_utf8(utf8), m_stepBudget(4 * line.size() + 256) {
    for (const Token* t = chain; t; t = t->next)
        ++m_tokens;
    s_memo.assign(m_tokens, ClosureMemo{});
}

void Matcher::CountStep() {
    if (m_bitmapOn || ++m_steps <= m_stepBudget)
        return;
    // The per-closure memo was not enough for this line: remember every failure from now on.
    const std::size_t bits = m_tokens * (m_line.size() + 1);
    if (bits > kMaxFailureBits)
        return;
    s_failed.assign((bits + 63) / 64, 0);
    m_bitmapOn = true;
}

bool Matcher::KnownFailed(std::size_t index, std::size_t at) const {
    if (!m_bitmapOn)
        return false;
    const std::size_t bit = index * (m_line.size() + 1) + at;
    return (s_failed[bit / 64] >> (bit % 64)) & 1;
}

void Matcher::MarkFailed(std::size_t index, std::size_t at) {
    s_memo[index].failLo = at;
    if (m_bitmapOn) {
        const std::size_t bit = index * (m_line.size() + 1) + at;
        s_failed[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

// How far the closure at index takes its operand from pos (greedy, never past the end).
std::size_t Matcher::Extent(std::size_t index, const Token* operand, std::size_t pos) {
    ClosureMemo& memo = s_memo[index];
    if (memo.valid && memo.runLo <= pos && pos <= memo.runHi)
        return memo.runHi;
    std::size_t end = pos;
    for (std::size_t taken = 0; end < m_line.size() && (taken = Take(operand, end)) > 0;) {
        end += taken;
        if (memo.valid && end == memo.runLo) {
            memo.runLo = pos;  // the known run reaches back to pos
            return memo.runHi;
        }
    }
    memo = ClosureMemo{pos, end, end + 1, true};
    return end;
}

// The highest position in [from, top] where the rest after the closure at index is not
// known to fail.
bool Matcher::NextUntried(std::size_t index, std::size_t from, std::size_t top, std::size_t& at) {
    ClosureMemo& memo = s_memo[index];
    if (memo.failLo <= from)
        return false;
    std::size_t x = std::min(top, memo.failLo - 1);
    while (KnownFailed(index, x)) {
        memo.failLo = x;
        if (x == from)
            return false;
        --x;
    }
    at = x;
    return true;
}

// Resumes the innermost closure that still has a shorter take to try; false when none has.
bool Matcher::Backtrack(const Token*& t, std::size_t& index, std::size_t& pos) {
    while (!s_stack.empty()) {
        CountStep();
        Frame& frame = s_stack.back();
        MarkFailed(frame.index, frame.at);
        std::size_t at = 0;
        if (frame.at > frame.from && NextUntried(frame.index, frame.from, frame.at - 1, at)) {
            frame.at = at;
            t = frame.rest;
            index = frame.index + 2;
            pos = at;
            return true;
        }
        s_stack.pop_back();
    }
    return false;
}

// How many bytes a consuming token takes at pos (pos < size), 0 when it takes none. In a
// UTF-8 line "." and the classes take one whole character, a class by the characters
// written in it, and no token but a literal takes anything inside a character.
std::size_t Matcher::Take(const Token* t, std::size_t pos) const {
    const auto byte = static_cast<unsigned char>(m_line[pos]);
    const bool isClass = t->type == TokenType::Class || t->type == TokenType::NegatedClass;
    if (m_utf8 && isClass)
        return TakeCharOfClass(t, pos);
    if (!m_utf8 || byte < 0x80 || t->type == TokenType::Literal)
        return TakesByte(t, byte) ? 1 : 0;
    if (utf8::CharStart(m_line, pos) != pos)
        return 0;
    return t->type == TokenType::Any ? utf8::NextBoundary(m_line, pos) - pos : 0;
}

// A class token in a UTF-8 line: the character at pos, whole, when it is (or for a negated
// class is not) one of the class's characters.
std::size_t Matcher::TakeCharOfClass(const Token* t, std::size_t pos) const {
    const auto byte = static_cast<unsigned char>(m_line[pos]);
    if (byte < 0x80)
        return t->classSet->chars.Has(byte) == (t->type == TokenType::Class) ? 1 : 0;
    if (utf8::CharStart(m_line, pos) != pos)
        return 0;
    const utf8::Char ch = utf8::DecodeAt(m_line, pos);
    const char32_t code = ch.valid ? ch.code : CharClassSet::kInvalidByteCode + byte;
    if (t->classSet->chars.Has(code) != (t->type == TokenType::Class))
        return 0;
    return utf8::NextBoundary(m_line, pos) - pos;
}

// Matches a token that is not a closure at pos; pos moves past what it consumed.
bool Matcher::Step(const Token* t, std::size_t& pos) const {
    const std::size_t n = m_line.size();
    switch (t->type) {
    case TokenType::LineEnd: return pos == n || m_line[pos] == '\n';
    case TokenType::LineStart: return pos == 0;
    default: {
        const std::size_t taken = pos == n ? 0 : Take(t, pos);
        pos += taken;
        return taken > 0;
    }
    }
}

std::ptrdiff_t Matcher::MatchFrom(std::size_t start) {
    s_stack.clear();
    const Token* t = m_chain;
    std::size_t index = 0;
    std::size_t pos = start;
    for (;;) {
        if (!t)
            return static_cast<std::ptrdiff_t>(pos);
        if (t->type == TokenType::Closure) {
            const Token* rest = t->next->next;
            const std::size_t end = Extent(index, t->next, pos);
            if (!rest)
                return static_cast<std::ptrdiff_t>(end);
            std::size_t at = 0;
            if (NextUntried(index, pos, end, at)) {
                CountStep();
                s_stack.push_back(Frame{rest, index, pos, at});
                t = rest;
                index += 2;
                pos = at;
                continue;
            }
        } else if (Step(t, pos)) {
            t = t->next;
            ++index;
            continue;
        }
        if (!Backtrack(t, index, pos))
            return kNoMatch;
    }
}

}  // namespace

LineMatch MatchLineFrom(std::string_view line, const Token* chain, std::size_t from, bool utf8) {
    if (!chain)
        return {};
    if (line.empty())
        return from == 0 && IsEmptyLineChain(chain) ? LineMatch{0, 0} : LineMatch{};
    Matcher matcher(line, chain, utf8);
    const std::size_t n = line.size();
    const std::size_t lastStart = chain->type == TokenType::LineStart ? 0 : n - 1;
    for (std::size_t start = from; start <= lastStart; ++start) {
        if (chain->type == TokenType::Literal) {
            // A match can only start at its first literal.
            const void* hit = std::memchr(line.data() + start, chain->literal, n - start);
            if (!hit)
                return {};
            start = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
        }
        if (utf8 && utf8::CharStart(line, start) != start)
            continue;  // no match starts inside a character
        const std::ptrdiff_t end = matcher.MatchFrom(start);
        if (end != kNoMatch)
            return {static_cast<std::ptrdiff_t>(start), end};
    }
    return {};
}

std::ptrdiff_t MatchLine(std::string_view line, const Token* chain, bool wantEnd) {
    const LineMatch match = MatchLineFrom(line, chain, 0);
    if (match.start == kNoMatch || !wantEnd)
        return match.start;
    return match.end > match.start ? match.end - 1 : match.start;
}

std::ptrdiff_t RegexFind(std::string_view pattern, std::string_view line) {
    RegexError = false;
    Token* chain = CompilePattern(pattern);
    if (!chain) {
        RegexError = true;
        return kNoMatch;
    }
    const std::ptrdiff_t start = MatchLine(line, chain, false);
    FreePattern(chain);
    return start;
}

std::ptrdiff_t RegexFindEnd(std::string_view pattern, std::string_view line) {
    Token* chain = CompilePattern(pattern);
    const std::ptrdiff_t end = MatchLine(line, chain, true);
    FreePattern(chain);
    return end;
}

}  // namespace lum
