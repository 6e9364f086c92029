#include "display/syntax_scanner.h"

#include <array>
#include <cstdint>

namespace lum {
namespace {

// A word character is an ASCII letter, "#" or "_"; digits and bytes from 0x80 up are not,
// so "int8" holds the word "int". The other marked bytes are the only ones that can
// change the scan state inside a gap between words.
enum : std::uint8_t { kWordChar = 1, kGapMarker = 2 };

constexpr std::array<std::uint8_t, 256> kCharBits = [] {
    std::array<std::uint8_t, 256> bits{};
    for (int c = 'A'; c <= 'Z'; ++c)
        bits[c] = kWordChar;
    for (int c = 'a'; c <= 'z'; ++c)
        bits[c] = kWordChar;
    bits['#'] = bits['_'] = kWordChar;
    bits['"'] = bits['/'] = bits['*'] = kGapMarker;
    return bits;
}();

inline std::uint8_t BitsOf(char c) { return kCharBits[static_cast<unsigned char>(c)]; }

enum class GapEnd { BeforeWord, LineEnd, LineComment, CommentOpened, CommentClosed };

// One pass over one line. The text gathered since the last emitted run ("pending") is
// always the range [m_pendingStart, m_pos), so nothing is copied. With kEmitRuns false
// the same steps run without looking up words or recording runs, which is what makes
// BlockCommentAfterLine agree with ScanLine by construction.
template <bool kEmitRuns>
class LineScan {
public:
    LineScan(std::string_view line, bool inBlockComment, std::vector<SyntaxRun>* runs)
        : m_text(line.data()), m_length(line.size()), m_inBlock(inBlockComment), m_runs(runs) {}

    // Returns whether the line ends inside a block comment.
    bool Run() {
        if (m_length == 0)
            return m_inBlock;
        // Leading blanks and tabs open the pending text; the first gap starts after them.
        while (m_pos < m_length && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        while (m_pos < m_length) {
            TakeWord();
            switch (TakeGap(m_pos)) {
            case GapEnd::LineComment:
                Emit(m_pendingStart, m_pos, SyntaxClass::Plain);
                Emit(m_pos, m_length, SyntaxClass::Comment);
                return m_inBlock;
            case GapEnd::CommentClosed:
                // Pending ends with the "*/" and holds the comment's text on this line.
                FlushPending(SyntaxClass::Comment);
                break;
            case GapEnd::CommentOpened:
                FlushPending(SyntaxClass::Plain);
                m_pos += 2;  // the "/*" begins the new pending text
                break;
            case GapEnd::BeforeWord:
            case GapEnd::LineEnd: break;
            }
        }
        FlushPending(m_inBlock ? SyntaxClass::Comment : SyntaxClass::Plain);
        return m_inBlock;
    }

private:
    void Emit(std::size_t start, std::size_t end, SyntaxClass syntaxClass) {
        if constexpr (kEmitRuns) {
            if (end > start)
                m_runs->push_back({start, end - start, syntaxClass});
        }
    }

    void FlushPending(SyntaxClass syntaxClass) {
        Emit(m_pendingStart, m_pos, syntaxClass);
        m_pendingStart = m_pos;
    }

    // The longest run of word characters; a keyword outside strings and comments becomes
    // a run of its own, anything else joins the pending text.
    void TakeWord() {
        const std::size_t start = m_pos;
        while (m_pos < m_length && (BitsOf(m_text[m_pos]) & kWordChar))
            ++m_pos;
        if constexpr (kEmitRuns) {
            if (m_pos == start || m_inString || m_inBlock)
                return;
            const SyntaxClass found = LookupKeyword({m_text + start, m_pos - start});
            if (found == SyntaxClass::Plain)
                return;
            Emit(m_pendingStart, start, SyntaxClass::Plain);
            Emit(start, m_pos, found);
            m_pendingStart = m_pos;
        }
    }

    // Takes the characters up to the next word character or the end of the line, and
    // stops early at a comment marker. The markers are honoured whether or not a comment
    // is already open: "/*" inside a comment opens it again and "*/" outside one still
    // closes. A "//" inside a block comment is comment text, so that "/* see http://x */"
    // closes its comment.
    GapEnd TakeGap(std::size_t gapStart) {
        while (m_pos < m_length) {
            const char c = m_text[m_pos];
            const std::uint8_t bits = BitsOf(c);
            if (bits & kWordChar)
                return GapEnd::BeforeWord;
            if (!(bits & kGapMarker)) {
                ++m_pos;
                continue;
            }
            const char next = m_pos + 1 < m_length ? m_text[m_pos + 1] : '\0';
            if (c == '"') {
                if (!m_inBlock && !QuoteIsEscaped(gapStart, next))
                    m_inString = !m_inString;
            } else if (!m_inString) {
                if (c == '/' && next == '/' && !m_inBlock)
                    return GapEnd::LineComment;
                if (c == '/' && next == '*') {
                    m_inBlock = true;
                    return GapEnd::CommentOpened;
                }
                if (c == '*' && next == '/') {
                    m_inBlock = false;
                    m_pos += 2;
                    return GapEnd::CommentClosed;
                }
            }
            ++m_pos;
        }
        return GapEnd::LineEnd;
    }

    // A quote that opens a gap does not count before a single quote; any other quote does
    // not count after a backslash.
    bool QuoteIsEscaped(std::size_t gapStart, char next) const {
        return m_pos == gapStart ? next == '\'' : m_text[m_pos - 1] == '\\';
    }

    const char* m_text;
    std::size_t m_length;
    std::size_t m_pos = 0;
    std::size_t m_pendingStart = 0;
    bool m_inBlock;
    bool m_inString = false;  // strings never continue on the next line
    std::vector<SyntaxRun>* m_runs;
};

}  // namespace

void ScanLine(std::string_view line, bool& inBlockComment, std::vector<SyntaxRun>& runs) {
    runs.clear();
    inBlockComment = LineScan<true>(line, inBlockComment, &runs).Run();
}

bool BlockCommentAfterLine(std::string_view line, bool inBlockComment) {
    return LineScan<false>(line, inBlockComment, nullptr).Run();
}

}  // namespace lum
