/*
 * Splits a command line in a single pass over its characters. Run reads them one by one, leaves a
 * quoted part to SingleQuoted or DoubleQuoted, and has EndWord store the word gathered in the
 * shared members. Both public functions use it; SplitCommandWords drops the quoted flags.
 */
#include "platform/command_words.h"

namespace lum {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Good for one Run, which moves the word list out. It holds only a view of the line.
class WordSplitter {
public:
    explicit WordSplitter(std::string_view line) : m_line(line) {}

    std::vector<CommandWord> Run() {
        while (m_pos < m_line.size()) {
            char c = m_line[m_pos++];
            if (IsBlank(c)) {
                EndWord();
            } else if (c == '\'') {
                SingleQuoted();
            } else if (c == '"') {
                DoubleQuoted();
            } else if (c == '\\') {
                // A backslash at the very end of the line has nothing to keep and is dropped.
                if (m_pos < m_line.size())
                    Append(m_line[m_pos++]);
            } else {
                Append(c);
            }
        }
        EndWord();
        return std::move(m_words);
    }

private:
    void Append(char c) {
        m_word += c;
        m_inWord = true;
    }

    // m_inWord decides, not the text: a run of blanks adds no words, while "" adds an empty one.
    void EndWord() {
        if (m_inWord)
            m_words.push_back({std::move(m_word), m_quoted});
        m_word.clear();
        m_inWord = false;
        m_quoted = false;
    }

    // An unterminated quote runs to the end of the line.
    void SingleQuoted() {
        m_inWord = m_quoted = true;
        while (m_pos < m_line.size() && m_line[m_pos] != '\'')
            m_word += m_line[m_pos++];
        if (m_pos < m_line.size())
            ++m_pos;
    }

    void DoubleQuoted() {
        m_inWord = m_quoted = true;
        while (m_pos < m_line.size() && m_line[m_pos] != '"') {
            char c = m_line[m_pos++];
            // Before other characters the backslash stays, so "\n" in double quotes remains two
            // characters.
            if (c == '\\' && m_pos < m_line.size() &&
                std::string_view("\"\\$`").find(m_line[m_pos]) != std::string_view::npos)
                c = m_line[m_pos++];
            m_word += c;
        }
        if (m_pos < m_line.size())
            ++m_pos;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
    std::string m_word;
    bool m_inWord = false;
    bool m_quoted = false;
    std::vector<CommandWord> m_words;
};

}  // namespace

std::vector<CommandWord> SplitCommandWordsQuoted(std::string_view line) { return WordSplitter(line).Run(); }

std::vector<std::string> SplitCommandWords(std::string_view line) {
    std::vector<std::string> words;
    for (CommandWord& word : WordSplitter(line).Run())
        words.push_back(std::move(word.text));
    return words;
}

}  // namespace lum
