#include "search/document_search.h"

#include <algorithm>

#include "platform/user_interface.h"
#include "search/ansi_case.h"
#include "search/regex.h"

namespace lum {
namespace {

unsigned char FoldAscii(unsigned char ch) { return kAsciiLower[ch]; }

unsigned char OtherAsciiCase(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z')
        return static_cast<unsigned char>(ch - 32);
    return kAsciiLower[ch];
}

// The Latin-1 letters in UTF-8 are C3 80..C3 9E (upper case) and C3 A0..C3 BE (lower
// case), the multiplication and division signs (C3 97, C3 B7) aside: after a C3 lead the
// second byte folds like an ASCII letter, 0x20 apart.
unsigned char FoldLatin1Second(unsigned char ch) {
    return ch >= 0x80 && ch <= 0x9E && ch != 0x97 ? static_cast<unsigned char>(ch + 0x20) : ch;
}

bool MatchesAt(const TextBuffer& buffer, TextPos p, const std::string& text, bool matchCase) {
    constexpr unsigned char kLatin1Lead = 0xC3;
    const bool utf8 = buffer.IsUtf8();
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char a = buffer.CharAt(p + static_cast<TextPos>(i));
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (matchCase) {
            if (a != b)
                return false;
        } else if (utf8 && i > 0 && static_cast<unsigned char>(text[i - 1]) == kLatin1Lead) {
            // The byte before matched, so the text holds the same lead.
            if (FoldLatin1Second(a) != FoldLatin1Second(b))
                return false;
        } else if (FoldAscii(a) != FoldAscii(b)) {
            return false;
        }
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

TextPos FindRegex(CLumDoc& doc, TextPos pos, const std::string& pattern, bool matchCase, bool down) {
    RegexError = false;
    const std::string folded = matchCase ? pattern : FoldText(pattern, kAsciiLower);
    CompiledPattern compiled(folded);
    if (!compiled.IsValid()) {
        RegexFind(folded, {});  // shows the engine's message and sets RegexError
        return kNoPos;
    }
    const TextBuffer& buffer = doc.Buffer();
    // Lines without the literal every match needs cannot match: skip to the next one that
    // holds it. Folding matters only for the letters, which the literal has folded too.
    const std::string literal = RequiredLiteral(compiled.Chain());
    pos = std::clamp(pos, 0, buffer.Length());
    for (;;) {
        if (down && !literal.empty()) {
            TextPos hit = FindPlain(buffer, pos, literal, matchCase, false, true);
            if (hit < 0)
                return kNoPos;
            pos = std::max(pos, buffer.LineStartOf(hit));
        }
        std::string piece = buffer.GetText(pos, buffer.LineEndOf(pos));
        if (!matchCase)
            piece = FoldText(piece, kAsciiLower);
        std::ptrdiff_t start = MatchLine(piece, compiled.Chain(), false, buffer.IsUtf8());
        if (start != kNoMatch) {
            std::ptrdiff_t end = MatchLine(piece, compiled.Chain(), true, buffer.IsUtf8());
            doc.m_hintValue = static_cast<std::int32_t>(end - start + 1);
            return pos + static_cast<TextPos>(start);
        }
        TextPos next = down ? buffer.MoveLines(pos, 1) : pos - 1;
        if (next == pos || next < 0)
            return kNoPos;
        pos = next;
    }
}

TextPos ReplaceAllInDocument(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                             bool wholeWord, bool regex) {
    WaitCursor wait;
    auto search = [&](TextPos from) {
        return regex ? FindRegex(doc, from, find, matchCase, true)
                     : FindPlain(doc.Buffer(), from, find, matchCase, wholeWord, true);
    };
    TextPos last = kNoPos;
    for (TextPos match = search(0); match >= 0 && !(regex && RegexError);) {
        std::int32_t length = regex ? doc.m_hintValue : static_cast<std::int32_t>(find.size());
        doc.DeleteRange(match, length, -1, match);
        std::int32_t inserted = doc.InsertString(match, replacement, -1);
        last = match;
        // An empty match would be found again at the same place: step over one byte.
        TextPos next = match + inserted + (length == 0 ? 1 : 0);
        if (next > doc.Buffer().Length())
            break;
        match = search(next);
    }
    return last;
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
        result.match = FindRegex(doc, pos, request.text, options.matchCase, options.down);
        if (RegexError) {
            result.invalidPattern = true;
            result.match = request.lastFound;
            return result;
        }
        for (TextPos p = pos; result.match == request.lastFound && result.match >= 0 && p > 0;)
            result.match = FindRegex(doc, --p, request.text, options.matchCase, options.down);
        result.length = result.match >= 0 ? doc.m_hintValue : 0;
    } else {
        result.match = FindPlain(doc.Buffer(), pos, request.text, options.matchCase, options.wholeWord, options.down);
        result.length = static_cast<std::int32_t>(request.text.size());
    }
    if (result.match < 0)
        ShowNotFound(request.lastFound == kNoPos ? "Cannot find '" : "No more occurences of '", request.text);
    return result;
}

}  // namespace lum
