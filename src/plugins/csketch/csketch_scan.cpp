#include "plugins/csketch/csketch_scan.h"

#include <algorithm>
#include <array>

namespace lum::outliner {
namespace {

// Names in front of a "(" ... ")" "{" that open a statement block, not a definition.
constexpr std::array<std::string_view, 9> kNotFunctionNames = {
    "if", "while", "switch", "do", "for", "CATCH_ALL", "THROW", "THROW_LAST", "AND_CATCH",
};
constexpr std::size_t kLongestNotFunctionName = 10;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A forward scan over the text that counts lines and remembers where the line of the last
// non-blank byte starts: that is the line an entry begins with, found without looking back.
class Scanner {
public:
    Scanner(std::string_view text, ScanStop* stop) : m_text(text), m_stop(stop) {}

    // Moves to the next "(" outside strings, character literals and comments.
    bool FindOpenParen() { return ScanTo('('); }

    // From the "(" at the position to the first ")" (nesting is not counted).
    bool FindCloseParen() {
        Step();
        return ScanTo(')');
    }

    // Whether "{" follows the ")" at close, after blanks, tabs and line feeds.
    bool BraceFollows(std::size_t close) const {
        std::size_t q = close + 1;
        while (q < m_text.size() && IsSpace(m_text[q]))
            ++q;
        return q < m_text.size() && m_text[q] == '{';
    }

    // Whether the word right before the "(" at open is a control keyword.
    bool NameIsKeyword(std::size_t open) const {
        std::size_t end = open;
        while (end > 0 && IsSpace(m_text[end - 1]))
            --end;
        std::size_t start = end;
        while (start > 0 && !IsSpace(m_text[start - 1])) {
            if (end - start > kLongestNotFunctionName)
                return false;
            --start;
        }
        std::string_view name = m_text.substr(start, end - start);
        return std::find(kNotFunctionNames.begin(), kNotFunctionNames.end(), name) != kNotFunctionNames.end();
    }

    std::size_t Pos() const { return m_pos; }
    long Line() const { return m_line; }
    std::size_t InkLineStart() const { return m_inkLineStart; }
    std::string_view Text() const { return m_text; }

    void Step() {
        char c = m_text[m_pos++];
        if (c == '\n') {
            ++m_line;
            m_lineStart = m_pos;
            // A stop ends the scan as the end of the text would.
            if (StopAtLine(m_stop, m_line))
                m_pos = m_text.size();
        } else if (c != ' ' && c != '\t') {
            m_inkLineStart = m_lineStart;
        }
    }

private:
    bool ScanTo(char target) {
        while (!AtEnd()) {
            if (Peek() == target)
                return true;
            if (!SkipIgnorable())
                Step();
        }
        return false;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return m_text[m_pos]; }
    char PeekAt(std::size_t offset) const { return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : '\0'; }

    // Skips a string, character literal or comment starting at the position.
    bool SkipIgnorable() {
        char c = Peek();
        bool escaped = m_pos > 0 && m_text[m_pos - 1] == '\\';
        if ((c == '"' || c == '\'') && !escaped) {
            SkipLiteral(c);
            return true;
        }
        if (c == '/' && PeekAt(1) == '*') {
            SkipBlockComment();
            return true;
        }
        if (c == '/' && PeekAt(1) == '/') {
            while (!AtEnd() && Peek() != '\n')
                Step();
            return true;
        }
        return false;
    }

    // From the opening quote to just past the closing one (or the end). A backslash
    // escapes the byte after it, so "\"" and '\'' end where the compiler ends them.
    void SkipLiteral(char quote) {
        Step();
        while (!AtEnd()) {
            char c = Peek();
            Step();
            if (c == quote)
                return;
            if (c == '\\' && !AtEnd())
                Step();
        }
    }

    void SkipBlockComment() {
        Step();
        Step();
        while (!AtEnd()) {
            if (Peek() == '*' && PeekAt(1) == '/') {
                Step();
                Step();
                return;
            }
            Step();
        }
    }

    std::string_view m_text;
    ScanStop* m_stop;
    std::size_t m_pos = 0;
    long m_line = 1;
    std::size_t m_lineStart = 0;
    std::size_t m_inkLineStart = 0;
};

// "%ld " and the definition's text made one line, within the entry buffer.
std::string BuildEntry(long line, std::string_view raw) {
    std::string entry = std::to_string(line) + ' ';
    for (char c : raw) {
        if (entry.size() >= kMaxEntryLength)
            break;
        if (c == '\n')
            continue;
        if (c == '\t')
            c = ' ';
        if (c == ' ' && entry.back() == ' ')
            continue;
        entry.push_back(c);
    }
    return entry;
}

}  // namespace

std::string CsketchCaption(std::string_view name) {
    std::string caption = "Outlining ";
    caption.append(name.substr(0, kMaxEntryLength - caption.size()));
    return caption;
}

std::vector<OutlineEntry> ScanFunctionDefinitions(std::string_view text, ScanStop* stop) {
    text = text.substr(0, text.find('\0'));
    std::vector<OutlineEntry> entries;
    Scanner scanner(text, stop);
    while (scanner.FindOpenParen()) {
        std::size_t open = scanner.Pos();
        std::size_t entryStart = scanner.InkLineStart();
        if (!scanner.FindCloseParen())
            break;
        std::size_t close = scanner.Pos();
        if (scanner.BraceFollows(close) && !scanner.NameIsKeyword(open)) {
            long line = scanner.Line();
            entries.push_back({line, BuildEntry(line, text.substr(entryStart, close + 1 - entryStart))});
        }
        scanner.Step();  // past the ")"; what follows it is scanned again
    }
    return entries;
}

}  // namespace lum::outliner
