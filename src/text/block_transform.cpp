#include "text/block_transform.h"

#include <sys/stat.h>
#include <algorithm>
#include <vector>

#include "platform/platform_paths.h"
#include "settings/options.h"

namespace lum {
namespace {

bool IsLower(unsigned char ch) { return ch >= 'a' && ch <= 'z'; }
bool IsUpper(unsigned char ch) { return ch >= 'A' && ch <= 'Z'; }

// Letters, digits, "_", "." and the path separator. A colon ends a name here: there are no
// drive letters, and compilers write "file.c:120:".
bool IsFileNameChar(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' ||
           ch == '/';
}

bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

bool IsWhite(unsigned char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Replaces [start, to) by text with two undo records of one step; nothing when the text is
// the same.
std::int32_t ReplaceRange(CLumDoc& doc, TextPos start, TextPos to, const std::string& old, const std::string& text,
                          std::int32_t line) {
    if (text == old)
        return 0;
    UndoStep step(doc);
    doc.DeleteRange(start, to - start, line, start);
    doc.InsertVerbatim(start, text, line);
    return static_cast<std::int32_t>(text.size()) - static_cast<std::int32_t>(old.size());
}

// The blank/tab conversions rebuild the text from the start of from's line up to to, with
// columns counted from 0 at every line start.
struct LineRange {
    LineRange(const TextBuffer& buffer, TextPos from, TextPos to)
        : start(buffer.LineStartOf(from)), end(to), old(buffer.GetText(start, to)) {}
    std::int32_t Replace(CLumDoc& doc, const std::string& text, std::int32_t line) const {
        return ReplaceRange(doc, start, end, old, text, line);
    }
    TextPos start;
    TextPos end;
    std::string old;
};

}  // namespace

std::int32_t ConvertCase(CLumDoc& doc, TextPos from, TextPos to, bool upper, std::int32_t line) {
    UndoStep step(doc);
    std::int32_t changed = 0;
    for (TextPos p = from; p < to && p < doc.Buffer().Length(); ++p) {
        unsigned char ch = doc.Buffer().CharAt(p);
        if (upper ? IsLower(ch) : IsUpper(ch)) {
            doc.OverwriteChar(p, static_cast<unsigned char>(upper ? ch - 32 : ch + 32), line);
            ++changed;
        }
    }
    return changed;
}

std::int32_t TabsToBlanks(CLumDoc& doc, TextPos from, TextPos to, std::int32_t line) {
    const int tab = doc.TabLength();
    const LineRange range(doc.Buffer(), from, to);
    const std::string& old = range.old;
    std::string text;
    text.reserve(old.size());
    int column = 0;
    for (char ch : old) {
        if (ch == '\t') {
            int blanks = tab - column % tab;
            text.append(static_cast<std::size_t>(blanks), ' ');
            column += blanks;
        } else {
            text += ch;
            column = ch == '\n' ? 0 : column + 1;
        }
    }
    return range.Replace(doc, text, line);
}

std::int32_t BlanksToTabs(CLumDoc& doc, TextPos from, TextPos to, std::int32_t line) {
    const int tab = doc.TabLength();
    const LineRange range(doc.Buffer(), from, to);
    const std::string& old = range.old;
    std::string text;
    text.reserve(old.size());
    int column = 0;
    for (std::size_t i = 0; i < old.size();) {
        if (old[i] != ' ') {
            text += old[i];
            column = old[i] == '\n' ? 0 : column + 1;
            ++i;
            continue;
        }
        // The run of blanks ends at the first tab stop it reaches.
        std::size_t run = 0;
        while (i + run < old.size() && old[i + run] == ' ') {
            ++run;
            if ((column + static_cast<int>(run)) % tab == 0)
                break;
        }
        column += static_cast<int>(run);
        if (column % tab == 0 && run >= 2)
            text += '\t';
        else
            text.append(run, ' ');
        i += run;
    }
    return -range.Replace(doc, text, line);
}

bool ReformatRange(CLumDoc& doc, TextPos from, TextPos to, std::int32_t lineLength, bool keepBreaks) {
    const TextBuffer& buffer = doc.Buffer();
    const int tab = buffer.TabLength();
    const std::string input = buffer.GetText(from, to);
    std::string out;
    std::vector<std::size_t> source;  // for each output byte, the input byte it came from
    const std::size_t kBreak = static_cast<std::size_t>(-1);
    std::int64_t column = buffer.ColumnOf(from);
    bool changed = false;
    std::size_t lineStart = 0;  // where the output's current line begins
    for (std::size_t i = 0; i < input.size();) {
        const char ch = input[i];
        std::int64_t end = ch == '\t'                   ? column + tab - ((column - 1) % tab)
                           : (ch == '\n' && keepBreaks) ? 1
                                                        : column + 1;
        // A character that cannot fit even on an empty line (a tab wider than the line)
        // stands alone there rather than breaking the line forever.
        if (end - 1 <= lineLength || out.size() == lineStart) {
            out += (ch == '\n' && !keepBreaks) ? ' ' : ch;
            source.push_back(i);
            // A joined line feed is a blank now, and the line goes on past it.
            if (ch == '\n' && keepBreaks)
                lineStart = out.size();
            column = end;
            ++i;
            continue;
        }
        changed = true;
        column = 1;
        std::size_t cut = out.size();
        while (cut > lineStart && out[cut - 1] != ' ' && out[cut - 1] != '\t')
            --cut;
        if (cut > lineStart) {
            // Break at that blank and lay the word after it out again on the new line.
            i = source[cut - 1] + 1;
            out.resize(cut - 1);
            source.resize(cut - 1);
        }
        out += '\n';
        source.push_back(kBreak);
        lineStart = out.size();
    }
    if (!changed)
        return false;
    if (!keepBreaks && to < buffer.Length() && buffer.CharAt(to) == '\n')
        out += '\n';
    UndoStep step(doc);
    doc.DeleteRange(from, to - from, -1, from);
    doc.InsertVerbatim(from, out, -1);
    return true;
}

FileNameHit FileNameAt(const TextBuffer& buffer, TextPos pos) {
    FileNameHit hit;
    if (pos >= buffer.Length() || IsWhite(buffer.CharAt(pos)))
        return hit;
    TextPos start = pos;
    while (start > 0 && IsFileNameChar(buffer.CharAt(start - 1)))
        --start;
    TextPos end = start;
    while (end < buffer.Length() && IsFileNameChar(buffer.CharAt(end)))
        ++end;
    hit.name = buffer.GetText(start, end);
    if (hit.name.empty())
        return hit;
    const TextPos lineEnd = buffer.LineEndOf(end);
    TextPos digit = end;
    while (digit < lineEnd && !IsDigit(buffer.CharAt(digit)))
        ++digit;
    std::int64_t number = 0;
    for (; digit < lineEnd && IsDigit(buffer.CharAt(digit)); ++digit)
        number = std::min<std::int64_t>(number * 10 + (buffer.CharAt(digit) - '0'), 2000000000);
    hit.line = static_cast<std::int32_t>(number);
    return hit;
}

std::string FindIncludedFile(const std::string& name) {
    if (name.empty())
        return {};
    if (Exists(name))
        return name;
    if (name.front() == '/')
        return {};
    for (const auto& list : {IncludeDirectories(), PathDirectories()})
        for (const std::string& dir : list) {
            std::string candidate = dir;
            if (candidate.back() != '/')
                candidate += '/';
            candidate += name;
            if (Exists(candidate))
                return candidate;
        }
    return {};
}

}  // namespace lum
