// Indentation that follows the code's blocks (see smart_indent.h).

#include "display/smart_indent.h"

#include <algorithm>
#include <vector>

#include "display/comment_scan.h"
#include "display/syntax_scanner.h"

namespace lum {
namespace {

bool IsCFamily(Language language) { return language == Language::C || language == Language::Cpp; }

// Blanks out quoted strings and character literals of code[from, to) (a backslash escapes
// the next byte; a quote left open runs to the end), and from a line comment marker that
// stands outside quotes everything to the line's end.
void BlankQuotesAndComment(std::string& code, std::size_t from, std::size_t to, std::string_view marker = {}) {
    char quote = 0;
    for (std::size_t i = from; i < to; ++i) {
        const char c = code[i];
        if (quote == 0 && !marker.empty() && std::string_view(code).substr(i).starts_with(marker)) {
            code.replace(i, code.size() - i, code.size() - i, ' ');
            return;
        }
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == '\\') {
            code[i] = ' ';
            if (i + 1 < to)
                code[++i] = ' ';
            continue;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0) {
            continue;
        }
        code[i] = ' ';
    }
}

// The comments of C and C++ are the scanner's; the quotes are looked for between them.
std::string CodeOfCLine(std::string_view line, bool& inBlockComment) {
    std::string code(line);
    std::vector<SyntaxRun> runs;
    ScanLine(line, inBlockComment, runs);
    for (const SyntaxRun& run : runs) {
        if (run.syntaxClass == SyntaxClass::Comment)
            code.replace(run.start, run.length, run.length, ' ');
        else
            BlankQuotesAndComment(code, run.start, run.start + run.length);
    }
    return code;
}

char LastNonBlank(std::string_view code) {
    const std::size_t last = code.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? '\0' : code[last];
}

TextPos NextLineStart(const TextBuffer& text, TextPos p) {
    const TextPos lineFeed = text.FindForward(p, text.Length(), '\n');
    return lineFeed < 0 ? kNoPos : lineFeed + 1;
}

}  // namespace

bool IndentsAfterBrace(Language language) {
    return IsCFamily(language) || language == Language::Shell || language == Language::Json;
}

bool IndentsAfterColon(Language language) { return language == Language::Python; }

std::string CodeOfLine(std::string_view line, Language language, bool& inBlockComment) {
    if (IsCFamily(language))
        return CodeOfCLine(line, inBlockComment);
    inBlockComment = false;
    std::string code(line);
    BlankQuotesAndComment(code, 0, code.size(), FactsOf(language).lineComment);
    return code;
}

bool OpensBlock(std::string_view line, Language language, bool inBlockComment) {
    const char last = LastNonBlank(CodeOfLine(line, language, inBlockComment));
    return (last == '{' && IndentsAfterBrace(language)) || (last == ':' && IndentsAfterColon(language));
}

std::string IndentLevel(bool useBlanks, int tabLength) {
    return useBlanks ? std::string(static_cast<std::size_t>(tabLength > 0 ? tabLength : 1), ' ') : std::string("\t");
}

TextPos OpeningBraceOf(const TextBuffer& text, TextPos close, Language language) {
    // Scanned down from a line far enough up, since only a scan in reading order tells
    // comments and strings apart; the "{" is the one left open where the "}" stands.
    const TextPos closeLine = text.LineStartOf(close);
    TextPos from = closeLine;
    for (std::int32_t n = 0; n < kBraceSearchLines && from > 0 && closeLine - from < kBraceSearchBytes; ++n)
        from = text.LineStartOf(from - 1);
    bool inComment = IsCFamily(language) && text.MayHoldSlashStar() && ScanBlockCommentBefore(text, from);
    std::vector<TextPos> open;
    std::string line;
    for (TextPos start = from; start != kNoPos && start <= closeLine; start = NextLineStart(text, start)) {
        text.GetLineText(start, line);
        const std::string code = CodeOfLine(line, language, inComment);
        const std::size_t end = start == closeLine ? static_cast<std::size_t>(close - start) + 1 : code.size();
        for (std::size_t i = 0; i < end && i < code.size(); ++i) {
            const TextPos at = start + static_cast<TextPos>(i);
            if (code[i] == '{') {
                open.push_back(at);
            } else if (code[i] == '}' && at == close) {
                return open.empty() ? kNoPos : open.back();
            } else if (code[i] == '}' && !open.empty()) {
                open.pop_back();
            }
        }
    }
    return kNoPos;
}

std::string IndentationOfLine(const TextBuffer& text, TextPos p) {
    std::string line;
    text.GetLineText(text.LineStartOf(p), line);
    return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

}  // namespace lum
