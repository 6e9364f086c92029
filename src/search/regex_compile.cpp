#include "search/regex.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/hex_digit.h"
#include "search/ansi_case.h"
#include "text/utf8.h"

namespace lum {
namespace {

// Where a pattern ends: its end, its first zero byte or its first line feed.
std::size_t PatternLength(std::string_view pattern) {
    std::size_t n = 0;
    while (n < pattern.size() && pattern[n] != '\0' && pattern[n] != '\n')
        ++n;
    return n;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// Reads the escape sequence whose backslash is at text[i]; i moves past it.
unsigned char ReadEscape(std::string_view text, std::size_t& i) {
    ++i;  // the backslash
    if (i >= text.size())
        return '\\';  // a backslash that ends the pattern stands for itself
    const char c = text[i];
    switch (c) {
    case 'n':
    case 'N': ++i; return '\n';
    case 't':
    case 'T': ++i; return '\t';
    case 'b':
    case 'B': ++i; return '\b';
    case 'r':
    case 'R': ++i; return '\r';
    default: break;
    }
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // Up to two hexadecimal digits; the value is built from the ones present.
        i += 2;
        unsigned value = 0;
        for (int n = 0; n < 2 && i < text.size() && HexDigitValue(text[i]) >= 0; ++n, ++i)
            value = value * 16 + static_cast<unsigned>(HexDigitValue(text[i]));
        return static_cast<unsigned char>(value);
    }
    if (IsOctalDigit(c)) {
        unsigned value = 0;
        for (int n = 0; n < 4 && i < text.size() && IsOctalDigit(text[i]); ++n, ++i)
            value = value * 8 + static_cast<unsigned>(text[i] - '0');
        return static_cast<unsigned char>(value & 0xFF);
    }
    ++i;
    return static_cast<unsigned char>(c);
}

// One member of a class: a plain byte or an escape sequence.
unsigned char ReadClassMember(std::string_view text, std::size_t& i) {
    if (text[i] == '\\')
        return ReadEscape(text, i);
    return static_cast<unsigned char>(text[i++]);
}

void AddRange(ClassSet& set, unsigned char a, unsigned char b) {
    const unsigned lo = std::min(a, b), hi = std::max(a, b);
    for (unsigned c = lo; c <= hi; ++c)
        set.Add(static_cast<unsigned char>(c));
}

// Fills set from the class body that starts at text[i] (after "[" and a "^"); i moves past
// the closing "]", or to the end when there is none.
void ReadClassBody(std::string_view text, std::size_t& i, ClassSet& set) {
    bool first = true;
    unsigned char previous = 0;
    while (i < text.size() && text[i] != ']') {
        const bool range = text[i] == '-' && !first && i + 1 < text.size() && text[i + 1] != ']';
        if (range) {
            ++i;
            const unsigned char to = ReadClassMember(text, i);
            AddRange(set, previous, to);
            previous = to;
        } else {
            previous = ReadClassMember(text, i);
            set.Add(previous);
        }
        first = false;
    }
    if (i < text.size())
        ++i;
}

// One member of a class read as UTF-8: an escape, a whole character, or a byte that starts
// no valid sequence.
char32_t ReadCharClassMember(std::string_view text, std::size_t& i) {
    if (text[i] == '\\') {
        const unsigned char byte = ReadEscape(text, i);
        return byte < 0x80 ? byte : CharClassSet::kInvalidByteCode + byte;
    }
    const utf8::Char ch = utf8::DecodeAt(text, i);
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    i = utf8::NextBoundary(text, i);
    return ch.valid ? ch.code : CharClassSet::kInvalidByteCode + byte;
}

// The class body of ReadClassBody read as UTF-8 characters into set; the same rules for
// ranges and the closing "]", so both readings end at the same place.
void ReadCharClassBody(std::string_view text, std::size_t i, CharClassSet& set) {
    bool first = true;
    char32_t previous = 0;
    while (i < text.size() && text[i] != ']') {
        const bool range = text[i] == '-' && !first && i + 1 < text.size() && text[i + 1] != ']';
        if (range) {
            ++i;
            const char32_t to = ReadCharClassMember(text, i);
            set.AddRange(std::min(previous, to), std::max(previous, to));
            previous = to;
        } else {
            previous = ReadCharClassMember(text, i);
            set.AddRange(previous, previous);
        }
        first = false;
    }
}

// For a search without regard to case: each ASCII letter and each Latin-1 letter (À..Þ and
// à..þ but × and ÷) of the class gets its partner of the other case.
void FoldCharClass(CharClassSet& set) {
    for (unsigned char c = 'A'; c <= 'Z'; ++c)
        if (set.ascii.Has(c))
            set.ascii.Add(static_cast<unsigned char>(c - 'A' + 'a'));
    for (char32_t upper = 0xC0; upper <= 0xDE; ++upper) {
        if (upper == 0xD7)
            continue;
        const char32_t lower = upper + 0x20;
        if (set.Has(upper) != set.Has(lower))
            set.AddRange(set.Has(upper) ? lower : upper, set.Has(upper) ? lower : upper);
    }
}

// Builds a chain from left to right and owns it until Release.
class ChainBuilder {
public:
    ~ChainBuilder() { FreePattern(m_head); }

    Token* Release() {
        Token* head = m_head;
        m_head = nullptr;
        return head;
    }

    const Token* Last() const { return m_last; }

    bool Append(TokenType type, unsigned char literal = 0, ClassMembers* set = nullptr) {
        Token* token = new (std::nothrow) Token{type, literal, set, nullptr};
        if (!token) {
            delete set;
            return false;
        }
        m_lastLink = m_last ? &m_last->next : &m_head;
        *m_lastLink = token;
        m_last = token;
        return true;
    }

    // Appends a copy of the last token, with a class set of its own.
    bool AppendCopyOfLast() {
        ClassMembers* set = nullptr;
        if (m_last->classSet) {
            set = new (std::nothrow) ClassMembers(*m_last->classSet);
            if (!set)
                return false;
        }
        return Append(m_last->type, m_last->literal, set);
    }

    // Puts a closure in front of the last token, which becomes its operand.
    bool WrapLastInClosure() {
        Token* closure = new (std::nothrow) Token{TokenType::Closure, 0, nullptr, m_last};
        if (!closure)
            return false;
        *m_lastLink = closure;
        return true;
    }

private:
    Token* m_head = nullptr;
    Token* m_last = nullptr;
    Token** m_lastLink = &m_head;  // the link that points at m_last
};

enum class Step { Ok, Invalid, NoMemory };

Step OnMemory(bool ok) { return ok ? Step::Ok : Step::NoMemory; }

// Compiles the pattern character at text[i]; i moves past what it used.
Step CompileOne(std::string_view text, std::size_t& i, ChainBuilder& chain, bool& afterClosure) {
    const char c = text[i];
    const bool wasAfterClosure = afterClosure;
    afterClosure = false;
    switch (c) {
    case '^':
        if (i != 0)
            return Step::Invalid;
        ++i;
        return OnMemory(chain.Append(TokenType::LineStart));
    case '$':
        if (i + 1 != text.size())
            return Step::Invalid;
        ++i;
        return OnMemory(chain.Append(TokenType::LineEnd));
    case '.': ++i; return OnMemory(chain.Append(TokenType::Any));
    case '[': {
        ++i;
        TokenType type = TokenType::Class;
        if (i < text.size() && text[i] == '^') {
            type = TokenType::NegatedClass;
            ++i;
        }
        ClassMembers* set = new (std::nothrow) ClassMembers();
        if (!set)
            return Step::NoMemory;
        ReadCharClassBody(text, i, set->chars);
        ReadClassBody(text, i, set->bytes);
        return OnMemory(chain.Append(type, 0, set));
    }
    case '*':
    case '+': {
        const Token* last = chain.Last();
        if (!last || last->type == TokenType::LineStart || wasAfterClosure)
            return Step::Invalid;
        ++i;
        afterClosure = true;
        if (c == '+' && !chain.AppendCopyOfLast())
            return Step::NoMemory;
        return OnMemory(chain.WrapLastInClosure());
    }
    case '\\': return OnMemory(chain.Append(TokenType::Literal, ReadEscape(text, i)));
    default: ++i; return OnMemory(chain.Append(TokenType::Literal, static_cast<unsigned char>(c)));
    }
}

}  // namespace

Token* CompilePattern(std::string_view pattern) {
    const std::string_view text = pattern.substr(0, PatternLength(pattern));
    if (text.empty() || text[0] == '*' || text[0] == '+')
        return nullptr;
    ChainBuilder chain;
    bool afterClosure = false;
    for (std::size_t i = 0; i < text.size();) {
        switch (CompileOne(text, i, chain, afterClosure)) {
        case Step::Ok: break;
        case Step::Invalid: return nullptr;
        case Step::NoMemory: std::fputs("grep : Out of memory\n", stderr); return nullptr;
        }
    }
    return chain.Release();
}

void FreePattern(Token* chain) {
    while (chain) {
        Token* next = chain->next;
        delete chain->classSet;
        delete chain;
        chain = next;
    }
}

std::string RequiredLiteral(const Token* chain) {
    std::string best, run;
    auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    for (const Token* t = chain; t; t = t->next) {
        if (t->type == TokenType::Literal) {
            run += static_cast<char>(t->literal);
            continue;
        }
        endRun();
        if (t->type == TokenType::Closure)
            t = t->next;  // the operand may be matched zero times
    }
    endRun();
    return best;
}

CompiledPattern::CompiledPattern(std::string_view pattern, bool foldCase, bool utf8)
    : m_chain(CompilePattern(pattern)) {
    if (!foldCase)
        return;
    // The literal before, through a closure (whose operand follows its literal in the line),
    // so that a Latin-1 letter's second byte folds as the line's does.
    unsigned char previous = 0;
    for (Token* t = m_chain; t; t = t->next) {
        if (t->type == TokenType::Literal) {
            const unsigned char literal = t->literal;
            t->literal = utf8 ? FoldUtf8Byte(previous, literal) : kAsciiLower[literal];
            previous = literal;
        } else if (t->type != TokenType::Closure) {
            previous = 0;
        }
        if (t->classSet == nullptr)
            continue;
        ClassSet& bytes = t->classSet->bytes;
        for (unsigned char c = 'A'; c <= 'Z'; ++c)
            if (bytes.Has(c))
                bytes.Add(static_cast<unsigned char>(c - 'A' + 'a'));
        FoldCharClass(t->classSet->chars);
    }
}

bool CharClassSet::Has(char32_t code) const {
    if (code < 0x80)
        return ascii.Has(static_cast<unsigned char>(code));
    for (const Range& r : wide)
        if (r.lo <= code && code <= r.hi)
            return true;
    return false;
}

void CharClassSet::AddRange(char32_t lo, char32_t hi) {
    for (; lo <= hi && lo < 0x80; ++lo)
        ascii.Add(static_cast<unsigned char>(lo));
    if (lo <= hi)
        wide.push_back(Range{lo, hi});
}

CompiledPattern& CompiledPattern::operator=(CompiledPattern&& other) noexcept {
    if (this != &other) {
        FreePattern(m_chain);
        m_chain = other.m_chain;
        other.m_chain = nullptr;
    }
    return *this;
}

}  // namespace lum
