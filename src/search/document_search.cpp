#include "search/document_search.h"

#include <algorithm>

#include "platform/user_interface.h"
#include "search/ansi_case.h"
#include "search/pattern_report.h"
#include "search/regex.h"

namespace lum {
namespace {

unsigned char OtherAsciiCase(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z')
        return static_cast<unsigned char>(ch - 32);
    return kAsciiLower[ch];
}

bool MatchesAt(const TextBuffer& buffer, TextPos p, const std::string& text, bool matchCase) {
    const bool utf8 = buffer.IsUtf8();
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char a = buffer.CharAt(p + static_cast<TextPos>(i));
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (matchCase) {
            if (a != b)
                return false;
            continue;
        }
        // The byte before matched, so the text holds the same one; a code-page document folds
        // as if no Latin-1 lead stood there (ASCII letters only).
        const unsigned char previous = utf8 && i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
        if (FoldUtf8Byte(previous, a) != FoldUtf8Byte(previous, b))
            return false;
    }
    return true;
}

// In a UTF-8 document a match starts and ends at character boundaries: "é" never matches
// the tail of another character's bytes.
bool IsCharacterMatch(const TextBuffer& buffer, TextPos p, std::size_t size) {
    if (!buffer.IsUtf8())
        return true;
    const TextPos after = p + static_cast<TextPos>(size);
    return buffer.CharStartOf(p) == p && (after >= buffer.Length() || buffer.CharStartOf(after) == after);
}

bool IsWordBoundaryMatch(const TextBuffer& buffer, TextPos p, std::size_t size) {
    if (p > 0 && buffer.IsWordCharAt(p - 1))
        return false;
    TextPos after = p + static_cast<TextPos>(size);
    return after >= buffer.Length() || !buffer.IsWordCharAt(after);
}

bool IsHit(const TextBuffer& buffer, TextPos p, const std::string& text, bool matchCase, bool wholeWord) {
    return MatchesAt(buffer, p, text, matchCase) && IsCharacterMatch(buffer, p, text.size()) &&
           (!wholeWord || IsWordBoundaryMatch(buffer, p, text.size()));
}

// The next position in [from, to) (down) or the last one (up) holding the first byte of the
// search text, in either case of an ASCII letter when case does not matter.
TextPos NextCandidate(const TextBuffer& buffer, TextPos from, TextPos to, unsigned char first, bool matchCase,
                      bool down) {
    unsigned char other = matchCase ? first : OtherAsciiCase(first);
    if (down) {
        TextPos a = buffer.FindForward(from, to, first);
        if (other == first)
            return a;
        TextPos b = buffer.FindForward(from, a < 0 ? to : a, other);
        return b >= 0 ? b : a;
    }
    TextPos a = buffer.FindBackward(from, to, first);
    if (other == first)
        return a;
    TextPos b = buffer.FindBackward(a < 0 ? from : a + 1, to, other);
    return std::max(a, b);
}

void ShowNotFound(const char* prefix, const std::string& text) {
    ShowMessage(std::string(prefix) + text + "'", MessageIcon::Exclamation);
}

}  // namespace

SearchOptions SearchOptions::FromFlags(unsigned flags) {
    SearchOptions options;
    options.regex = flags & kSearchRegex;
    options.matchCase = flags & kSearchMatchCase;
    options.wholeWord = flags & kSearchWholeWord;
    options.down = flags & kSearchDown;
    return options;
}

unsigned SearchOptions::Flags() const {
    return (down ? kSearchDown : kSearchUp) | (wholeWord ? kSearchWholeWord : 0u) |
           (matchCase ? kSearchMatchCase : 0u) | (regex ? kSearchRegex : 0u);
}

// Every match lies wholly inside the text, the last byte included: a text without a final
// line feed can be searched to its very end.
TextPos FindPlain(const TextBuffer& buffer, TextPos pos, const std::string& text, bool matchCase, bool wholeWord,
                  bool down) {
    const auto size = static_cast<TextPos>(text.size());
    const TextPos lastStart = buffer.Length() - size;
    if (text.empty() || lastStart < 0)
        return kNoPos;
    const auto first = static_cast<unsigned char>(text[0]);
    if (down) {
        for (TextPos p = std::max(pos, 0); p <= lastStart;) {
            p = NextCandidate(buffer, p, lastStart + 1, first, matchCase, true);
            if (p < 0)
                return kNoPos;
            if (IsHit(buffer, p, text, matchCase, wholeWord))
                return p;
            ++p;
        }
        return kNoPos;
    }
    for (TextPos p = std::min(pos, lastStart); p >= 0;) {
        p = NextCandidate(buffer, 0, p + 1, first, matchCase, false);
        if (p < 0)
            return kNoPos;
        if (IsHit(buffer, p, text, matchCase, wholeWord))
            return p;
        --p;
    }
    return kNoPos;
}

RegexHit FindRegexHit(const TextBuffer& buffer, TextPos pos, const std::string& pattern, bool matchCase, bool down) {
    RegexError = false;
    CompiledPattern compiled(pattern, !matchCase, buffer.IsUtf8());
    if (!compiled.IsValid()) {
        RegexError = true;
        ReportInvalidPattern();
        return {};
    }
    // Lines without the literal every match needs cannot match: skip to the next one that
    // holds it. Folding matters only for the letters, which the literal has folded too.
    const std::string literal = RequiredLiteral(compiled.Chain());
    pos = std::clamp(pos, 0, buffer.Length());
    for (;;) {
        if (down && !literal.empty()) {
            TextPos hit = FindPlain(buffer, pos, literal, matchCase, false, true);
            if (hit < 0)
                return {};
            pos = std::max(pos, buffer.LineStartOf(hit));
        }
        std::string piece = buffer.GetText(pos, buffer.LineEndOf(pos));
        if (!matchCase)
            FoldLetters(piece, buffer.IsUtf8());
        const LineMatch match = MatchLineFrom(piece, compiled.Chain(), 0, buffer.IsUtf8());
        if (match.m_start != kNoMatch)
            return {pos + static_cast<TextPos>(match.m_start), static_cast<std::int32_t>(match.m_end - match.m_start)};
        TextPos next = down ? buffer.MoveLines(pos, 1) : pos - 1;
        if (next == pos || next < 0)
            return {};
        pos = next;
    }
}

TextPos FindRegex(CLumDoc& doc, TextPos pos, const std::string& pattern, bool matchCase, bool down) {
    const RegexHit hit = FindRegexHit(doc.Buffer(), pos, pattern, matchCase, down);
    if (hit.pos != kNoPos)
        doc.SetHintValue(std::max(hit.length, std::int32_t{1}));  // an empty match counts as one character
    return hit.pos;
}

namespace {

// Puts replacement in place of the length bytes at at; the bytes inserted.
std::int32_t ReplaceAt(CLumDoc& doc, TextPos at, std::int32_t length, const std::string& replacement,
                       const ReplaceEditSink& edited) {
    if (length > 0)
        doc.DeleteRange(at, length, -1, at);
    const std::int32_t inserted = replacement.empty() ? 0 : doc.InsertString(at, replacement, -1);
    if (edited)
        edited(at, length, inserted);
    return inserted;
}

TextPos ReplaceAllPlain(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                        bool wholeWord, const ReplaceEditSink& edited) {
    const auto length = static_cast<std::int32_t>(find.size());
    TextPos last = kNoPos;
    for (TextPos match = FindPlain(doc.Buffer(), 0, find, matchCase, wholeWord, true); match >= 0;) {
        const std::int32_t inserted = ReplaceAt(doc, match, length, replacement, edited);
        last = match;
        match = FindPlain(doc.Buffer(), match + inserted, find, matchCase, wholeWord, true);
    }
    return last;
}

// Line by line, each line matched as a whole from the place the last replacement left off,
// so that text in front of that place still counts as the line's start.
TextPos ReplaceAllRegex(CLumDoc& doc, const std::string& pattern, const std::string& replacement, bool matchCase,
                        const ReplaceEditSink& edited) {
    RegexError = false;
    CompiledPattern compiled(pattern, !matchCase, doc.Buffer().IsUtf8());
    if (!compiled.IsValid()) {
        RegexError = true;
        ReportInvalidPattern();
        return kNoPos;
    }
    const std::string literal = RequiredLiteral(compiled.Chain());
    TextPos last = kNoPos;
    TextPos lineStart = 0;
    std::size_t from = 0;
    for (;;) {
        const TextBuffer& buffer = doc.Buffer();
        if (!literal.empty()) {
            const TextPos hit =
                FindPlain(buffer, lineStart + static_cast<TextPos>(from), literal, matchCase, false, true);
            if (hit < 0)
                return last;
            if (hit > buffer.LineEndOf(lineStart)) {
                lineStart = buffer.LineStartOf(hit);
                from = 0;
            }
        }
        const TextPos lineEnd = buffer.LineEndOf(lineStart);
        std::string line = buffer.GetText(lineStart, lineEnd);
        if (!matchCase)
            FoldLetters(line, buffer.IsUtf8());
        const LineMatch match = MatchLineFrom(line, compiled.Chain(), from, doc.Buffer().IsUtf8());
        if (match.m_start == kNoMatch) {
            // The place behind a final line feed is no line of its own: «^» leaves it alone.
            if (lineEnd + 1 >= buffer.Length())
                return last;
            lineStart = lineEnd + 1;
            from = 0;
            continue;
        }
        const auto length = static_cast<std::int32_t>(match.m_end - match.m_start);
        last = lineStart + static_cast<TextPos>(match.m_start);
        const std::int32_t inserted = ReplaceAt(doc, last, length, replacement, edited);
        // Past an empty match the search moves on by one character, or it would find it again.
        from = static_cast<std::size_t>(match.m_start) + static_cast<std::size_t>(inserted) + (length == 0 ? 1 : 0);
    }
}

}  // namespace

TextPos ReplaceAllInDocument(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                             bool wholeWord, bool regex, const ReplaceEditSink& edited) {
    WaitCursor wait;
    UndoStep step(doc);
    return regex ? ReplaceAllRegex(doc, find, replacement, matchCase, edited)
                 : ReplaceAllPlain(doc, find, replacement, matchCase, wholeWord, edited);
}

FindNextResult FindNext(CLumDoc& doc, const FindNextRequest& request) {
    const SearchOptions& options = request.options;
    TextPos pos = request.caret;
    if (request.lastFound != kNoPos) {
        // Step off the current match so that it is not found again.
        if (options.regex && options.down)
            pos += request.selEnd - request.selStart;
        else
            pos += options.down ? 1 : -1;
    }
    pos = std::clamp(pos, 0, doc.Buffer().Length());
    FindNextResult result;
    if (options.regex) {
        auto search = [&](TextPos from) {
            const RegexHit hit = FindRegexHit(doc.Buffer(), from, request.text, options.matchCase, options.down);
            result.match = hit.pos;
            result.emptyMatch = hit.pos != kNoPos && hit.length == 0;
            result.length = hit.pos != kNoPos ? std::max(hit.length, std::int32_t{1}) : 0;
        };
        search(pos);
        if (RegexError) {
            result.invalidPattern = true;
            result.match = request.lastFound;
            result.length = 0;
            return result;
        }
        for (TextPos p = pos; result.match == request.lastFound && result.match >= 0 && p > 0;)
            search(--p);
        if (result.match >= 0)
            doc.SetHintValue(result.length);
    } else {
        result.match = FindPlain(doc.Buffer(), pos, request.text, options.matchCase, options.wholeWord, options.down);
        result.length = static_cast<std::int32_t>(request.text.size());
    }
    if (result.match < 0)
        ShowNotFound(request.lastFound == kNoPos ? "Cannot find '" : "No more occurences of '", request.text);
    return result;
}

}  // namespace lum
