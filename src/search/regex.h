#pragma once
// A small line-oriented regular expression engine: a pattern is compiled into a chain of
// tokens, and the chain is matched against one line at a time. It knows literals, ".",
// classes, the closures "*" and "+" and the anchors "^" and "$"; no alternation, groups or
// back-references. Bytes are compared exactly; callers that ignore case fold both the
// pattern and the line before calling.
//
// Patterns and lines of any length are handled in full: nothing is cut to a fixed buffer.
// A line is a byte range; a zero byte inside it is an ordinary byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// The type codes of a token; the byte values are the characters shown.
enum class TokenType : char {
    Literal = 'L',       // the byte equal to m_literal
    Any = '.',           // any byte but a line feed
    Class = '[',         // a byte (in a UTF-8 line a character) that is a class member
    NegatedClass = '!',  // a byte (character) that is none (a line feed included)
    LineStart = '^',     // the start of the line, consumes nothing
    LineEnd = '$',       // the end of the line or the position of a line feed, consumes nothing
    Closure = '*',       // zero or more of the token after it
};

// 128 bits; a byte from 0x80 up is entered and looked up as its value minus 0x80, so a
// class cannot tell such a byte from its 7-bit partner.
struct ClassSet {
    std::uint8_t bits[16] = {};

    bool Has(unsigned char c) const { return (bits[(c >> 3) & 15] >> (c & 7)) & 1; }
    void Add(unsigned char c) { bits[(c >> 3) & 15] |= static_cast<std::uint8_t>(1u << (c & 7)); }
};

// The same class body read as UTF-8 characters, for matching in a UTF-8 line: the ASCII
// members as bits, every other member as a range of code points. A pattern byte that starts
// no valid sequence stands for that byte in the line, as the code kInvalidByteCode + byte.
struct CharClassSet {
    static constexpr char32_t kInvalidByteCode = 0x110000;
    struct Range {
        char32_t lo;
        char32_t hi;
    };
    ClassSet ascii;
    std::vector<Range> wide;

    bool Has(char32_t code) const;
    void AddRange(char32_t lo, char32_t hi);
};

// A class token's members, read both ways: a byte per character and UTF-8 characters.
struct ClassMembers {
    ClassSet bytes;
    CharClassSet chars;
};

// One node of a compiled pattern. A closure stands before the token it repeats: its
// m_next is the operand and the operand's m_next is the rest of the chain.
struct Token {
    TokenType type;
    unsigned char literal;
    ClassMembers* classSet;  // class tokens only, owned by the token
    Token* next;
};

// Result of the match functions when there is no match.
inline constexpr std::ptrdiff_t kNoMatch = -1;

// Set by RegexFind when its pattern does not compile, cleared at the start of every
// RegexFind. Search loops test it to stop at once.
extern bool RegexError;

// Compiles the pattern, which ends at its end, its first zero byte or its first line feed.
// Returns nullptr when the pattern is invalid or memory runs out (then "grep : Out of
// memory" goes to the error output). The result is freed with FreePattern.
Token* CompilePattern(std::string_view pattern);
// Frees the tokens of a chain and their class sets; nullptr is allowed.
void FreePattern(Token* chain);

// Position in line of the first byte of the leftmost match (wantEnd false) or of its last
// byte (wantEnd true), or kNoMatch. A match that consumed nothing reports its start as its
// end. Backtracking is memoised, so the time stays polynomial whatever the pattern.
std::ptrdiff_t MatchLine(std::string_view line, const Token* chain, bool wantEnd);

// The leftmost match whose start is at from or later: [m_start, m_end) with m_end one past
// the last consumed byte, so an empty match has m_start == m_end. A chain that begins with
// "^" matches only when from is 0. m_start is kNoMatch when there is none.
struct LineMatch {
    std::ptrdiff_t start = kNoMatch;
    std::ptrdiff_t end = kNoMatch;
};
// In a UTF-8 line (utf8 set) "." and classes take whole characters, a class's members being
// the UTF-8 characters written in it, and no match starts inside one.
LineMatch MatchLineFrom(std::string_view line, const Token* chain, std::size_t from, bool utf8 = false);

// Compiles, matches for the start, frees. An invalid pattern sets RegexError and gives
// kNoMatch; the caller reports it.
std::ptrdiff_t RegexFind(std::string_view pattern, std::string_view line);
// Compiles, matches for the end, frees; an invalid pattern gives kNoMatch without a message.
std::ptrdiff_t RegexFindEnd(std::string_view pattern, std::string_view line);

// The longest run of literal tokens that every match must contain, in order; empty when
// the chain has none. Searches use it to find candidate lines fast.
std::string RequiredLiteral(const Token* chain);

// Owns a compiled chain.
class CompiledPattern {
public:
    CompiledPattern() = default;
    explicit CompiledPattern(std::string_view pattern) : m_chain(CompilePattern(pattern)) {}
    // For a search without regard to case over lines folded to lower case: every letter the
    // pattern stands for is folded, also one written as an escape («\0x41», «\101») or a
    // class member, whose byte only exists after compiling. A class written in UTF-8 also
    // takes both cases of its Latin-1 letters (é and É), in whichever form the line has them.
    // For UTF-8 lines (utf8 set, lines folded with FoldUtf8Byte) the Latin-1 letters written
    // as literals fold too, «CAFÉ» to «café»; without it they stay bytes, as in a code page.
    CompiledPattern(std::string_view pattern, bool foldCase, bool utf8 = false);
    ~CompiledPattern() { FreePattern(m_chain); }
    CompiledPattern(CompiledPattern&& other) noexcept : m_chain(other.m_chain) { other.m_chain = nullptr; }
    CompiledPattern& operator=(CompiledPattern&& other) noexcept;
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    bool IsValid() const { return m_chain != nullptr; }
    const Token* Chain() const { return m_chain; }

private:
    Token* m_chain = nullptr;
};

}  // namespace lum
