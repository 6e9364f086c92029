/*
 * Finds and replaces text in one document through three engines: a plain byte comparison, the
 * classic regular expressions matched line by line, and the Perl ones, which are compiled here and
 * run elsewhere. FindNext works out the starting place from the view's state, runs one engine and
 * reports a miss; ReplaceAll runs one engine over the whole text inside a single undo step. The
 * classic engine also uses the plain search to skip lines that cannot match. It tells a bad
 * pattern from a miss through the global RegexError, which has to be read right after the search.
 */
#include "search/document_search.h"

#include <algorithm>

#include "platform/user_interface.h"
#include "search/ansi_case.h"
#include "search/pattern_report.h"
#include "search/perl_document_search.h"
#include "search/regex.h"

namespace lum {
namespace {

// Turns 'a' (97) into 'A' (65) and, through the table, 'A' into 'a'. Other bytes come back
// unchanged, which tells NextCandidate that one scan is enough. A Latin-1 letter in UTF-8 needs no
// second scan, as both its cases begin with the same byte C3.
unsigned char OtherAsciiCase(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z')
        return static_cast<unsigned char>(ch - 32);
    return kAsciiLower[ch];
}

// The caller must make sure that text.size() bytes follow p; FindPlain does so by never going past
// its lastStart.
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
        // É (C3 89) against é (C3 A9) in UTF-8: the first bytes are equal, and after C3 the byte
        // 89 folds to A9, so they match. In a code-page document previous is 0, and 89 and A9 stay
        // different.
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
    // A match that ends with the text has no character after it to ask about, so the length is
    // tested first. Searching for the lone byte A5 fails inside 日 (E6 97 A5), because that
    // character starts two bytes earlier.
    return buffer.CharStartOf(p) == p && (after >= buffer.Length() || buffer.CharStartOf(after) == after);
}

// Looks at the two neighbours of the match and not at the match itself; the start and the end of
// the text count as boundaries. "cat" at offset 3 of "concat" is refused because of the "n" at
// offset 2.
bool IsWordBoundaryMatch(const TextBuffer& buffer, TextPos p, std::size_t size) {
    if (p > 0 && buffer.IsWordCharAt(p - 1))
        return false;
    TextPos after = p + static_cast<TextPos>(size);
    return after >= buffer.Length() || !buffer.IsWordCharAt(after);
}

bool IsHit(const TextBuffer& buffer, TextPos p, const std::string& text, bool matchCase, bool wholeWord) {
    // The byte comparison comes first because it turns down most candidates, so the boundary
    // questions are asked of real matches only.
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
        // The second scan stops at the first one's hit: with a at 50 it covers [from, 50), so
        // whatever it finds is nearer and wins. This also saves running to the end of the text for
        // a rare other case.
        TextPos b = buffer.FindForward(from, a < 0 ? to : a, other);
        return b >= 0 ? b : a;
    }
    TextPos a = buffer.FindBackward(from, to, first);
    if (other == first)
        return a;
    // The mirror image: only the part behind a is scanned, and as a miss is negative, the larger
    // value is the later hit.
    TextPos b = buffer.FindBackward(a < 0 ? from : a + 1, to, other);
    return std::max(a, b);
}

// The prefix brings the opening quote mark, and the closing one is added here.
void ShowNotFound(const char* prefix, const std::string& text) {
    ShowMessage(std::string(prefix) + text + "'", MessageIcon::Exclamation);
}

}  // namespace

// The direction comes from kSearchDown alone: flags without it mean up, whether or not kSearchUp
// is set, and the default of down does not apply.
SearchOptions SearchOptions::FromFlags(unsigned flags) {
    SearchOptions options;
    options.regex = flags & kSearchRegex;
    options.matchCase = flags & kSearchMatchCase;
    options.wholeWord = flags & kSearchWholeWord;
    options.down = flags & kSearchDown;
    options.syntax = flags & kSearchPerl ? RegexSyntax::Perl : RegexSyntax::Classic;
    return options;
}

// kSearchPerl is written only together with kSearchRegex, so a Perl syntax kept beside a plain
// search is dropped: 0x22 read by FromFlags comes back as 0x02, while 0x32 comes back whole.
unsigned SearchOptions::Flags() const {
    return (down ? kSearchDown : kSearchUp) | (wholeWord ? kSearchWholeWord : 0u) |
           (matchCase ? kSearchMatchCase : 0u) | (regex ? kSearchRegex : 0u) | (IsPerl() ? kSearchPerl : 0u);
}

// Every match lies wholly inside the text, the last byte included: a text without a final
// line feed can be searched to its very end.
TextPos FindPlain(const TextBuffer& buffer, TextPos pos, const std::string& text, bool matchCase, bool wholeWord,
                  bool down) {
    const auto size = static_cast<TextPos>(text.size());
    // With 10 bytes of text and 3 to find, lastStart is 7 and candidates are taken from [p, 8). It
    // is negative when the search text is longer than the document; that case and an empty search
    // text find nothing.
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
            // Moves on by a single byte, since a match may overlap a failed candidate: "aab" in
            // "aaab" fails at 0 and matches at 1.
            ++p;
        }
        return kNoPos;
    }
    // A match starting at pos itself counts, as the scan's upper end p + 1 is exclusive. The
    // minimum keeps the comparison inside the text when pos lies near its end.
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
    // Cleared first, because an invalid pattern and a plain miss both return kNoPos and
    // ClassicSearch tells them apart by this flag.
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
        // The jump goes to the start of the line holding the literal, but never back before pos.
        // From pos 5 in the first line, a literal at 40 in a line starting at 30 moves pos to 30;
        // a literal at 8 in the first line leaves it at 5. Upward the search tries each place in
        // turn without skipping.
        if (down && !literal.empty()) {
            TextPos hit = FindPlain(buffer, pos, literal, matchCase, false, true);
            if (hit < 0)
                return {};
            pos = std::max(pos, buffer.LineStartOf(hit));
        }
        std::string piece = buffer.GetText(pos, buffer.LineEndOf(pos));
        // Folding replaces byte by byte and keeps the length, so offsets in the folded piece are
        // still offsets in the document once pos is added.
        if (!matchCase)
            FoldLetters(piece, buffer.IsUtf8());
        const LineMatch match = MatchLineFrom(piece, compiled.Chain(), 0, buffer.IsUtf8());
        if (match.start != kNoMatch)
            return {pos + static_cast<TextPos>(match.start), static_cast<std::int32_t>(match.end - match.start)};
        // The search ends when there is no further line down, so that pos stays put, or when going
        // up has passed offset 0.
        TextPos next = down ? buffer.MoveLines(pos, 1) : pos - 1;
        if (next == pos || next < 0)
            return {};
        pos = next;
    }
}

// The hint value is written only on a hit; after a miss the document keeps the one it had.
TextPos FindRegex(CLumDoc& doc, TextPos pos, const std::string& pattern, bool matchCase, bool down) {
    const RegexHit hit = FindRegexHit(doc.Buffer(), pos, pattern, matchCase, down);
    if (hit.pos != kNoPos)
        doc.SetHintValue(std::max(hit.length, std::int32_t{1}));  // an empty match counts as one character
    return hit.pos;
}

namespace {

void ReplaceAllPlain(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                     bool wholeWord, ReplaceRun& run) {
    for (TextPos match = FindPlain(doc.Buffer(), 0, find, matchCase, wholeWord, true); match >= 0;) {
        const std::int32_t inserted = run.Replace(match, static_cast<std::int32_t>(find.size()), replacement);
        if (run.Cancelled())
            return;
        // Goes on behind the inserted text, so that replacing "a" by "aa" does not find its own
        // output. Text joined by a deletion is not looked at again either: removing "ab" from
        // "aabb" leaves "ab", as the search resumes at offset 1.
        match = FindPlain(doc.Buffer(), match + inserted, find, matchCase, wholeWord, true);
    }
}

// Line by line, each line matched as a whole from the place the last replacement left off,
// so that text in front of that place still counts as the line's start. False when the
// pattern is invalid (reported).
bool ReplaceAllRegex(CLumDoc& doc, const std::string& pattern, const std::string& replacement, bool matchCase,
                     ReplaceRun& run) {
    RegexError = false;
    CompiledPattern compiled(pattern, !matchCase, doc.Buffer().IsUtf8());
    if (!compiled.IsValid()) {
        RegexError = true;
        ReportInvalidPattern();
        return false;
    }
    const std::string literal = RequiredLiteral(compiled.Chain());
    // The place reached is kept as a line start plus an offset in that line, not as one position,
    // so that the matcher gets the whole line and still knows where to go on.
    TextPos lineStart = 0;
    std::size_t from = 0;
    while (!run.Cancelled()) {
        const TextBuffer& buffer = doc.Buffer();
        if (!literal.empty()) {
            const TextPos hit =
                FindPlain(buffer, lineStart + static_cast<TextPos>(from), literal, matchCase, false, true);
            if (hit < 0)
                return true;
            // A literal in a later line moves the place there and restarts the offset; one in the
            // current line leaves both alone, so that the offset behind the last replacement
            // survives.
            if (hit > buffer.LineEndOf(lineStart)) {
                lineStart = buffer.LineStartOf(hit);
                from = 0;
            }
        }
        const TextPos lineEnd = buffer.LineEndOf(lineStart);
        // Read again on each turn, since the last replacement may have changed this very line.
        std::string line = buffer.GetText(lineStart, lineEnd);
        if (!matchCase)
            FoldLetters(line, buffer.IsUtf8());
        const LineMatch match = MatchLineFrom(line, compiled.Chain(), from, doc.Buffer().IsUtf8());
        // In "a\nb" the first line ends at 1 and the next begins at 2, below the length 3, so the
        // run goes on; in "a\n" that place equals the length 2 and the run is over.
        if (match.start == kNoMatch) {
            // The place behind a final line feed is no line of its own: «^» leaves it alone.
            if (lineEnd + 1 >= buffer.Length())
                return true;
            lineStart = lineEnd + 1;
            from = 0;
            continue;
        }
        // The offset set below counts in the line as it is after the edit: a match at 4 replaced
        // by 5 bytes goes on at 9. «x*» on "ab" with "-" inserts at 0 and goes on at 0 + 1 + 1 =
        // 2, past the "a".
        const auto length = static_cast<std::int32_t>(match.end - match.start);
        const std::int32_t inserted = run.Replace(lineStart + static_cast<TextPos>(match.start), length, replacement);
        // Past an empty match the search moves on by one character, or it would find it again.
        from = static_cast<std::size_t>(match.start) + static_cast<std::size_t>(inserted) + (length == 0 ? 1 : 0);
    }
    return true;
}

// Whole word becomes part of the compiled Perl pattern, whereas the classic engine is not given it
// at all. A document that is not UTF-8 counts as ANSI unless its encoding is OEM.
PerlRegexOptions PerlOptionsFor(const CLumDoc& doc, const SearchOptions& options) {
    PerlRegexOptions perl;
    perl.ignoreCase = !options.matchCase;
    perl.wholeWord = options.wholeWord;
    if (!doc.Buffer().IsUtf8())
        perl.encoding = doc.Encoding() == TextEncoding::Oem ? TextEncoding::Oem : TextEncoding::Ansi;
    return perl;
}

// The pattern and the replacement text compiled, or nothing after the report of the first
// that is invalid.
struct PerlReplace {
    PerlRegex regex;
    ReplacementText text;
};
std::optional<PerlReplace> CompilePerlReplace(const CLumDoc& doc, const std::string& find,
                                              const std::string& replacement, const SearchOptions& options) {
    PerlReplace compiled{PerlRegex(find, PerlOptionsFor(doc, options)), {}};
    if (!compiled.regex.IsValid()) {
        ReportInvalidPattern(compiled.regex.ErrorText());
        return std::nullopt;
    }
    // Made from the compiled pattern, so it has to wait until that is known to be valid.
    compiled.text = ReplacementText(replacement, compiled.regex);
    if (!compiled.text.IsValid()) {
        ReportInvalidReplacement(compiled.text.ErrorText());
        return std::nullopt;
    }
    return compiled;
}

ReplaceAllEnd ReplaceAllPerlPattern(CLumDoc& doc, const ReplaceAllRequest& request, ReplaceRun& run) {
    const std::optional<PerlReplace> compiled =
        CompilePerlReplace(doc, request.find, request.replacement, request.options);
    if (!compiled)
        return ReplaceAllEnd::InvalidPattern;
    // Both texts have compiled by now, so an invalid one is reported with the document still
    // untouched.
    PerlMatcher matcher(compiled->regex);
    switch (ReplaceAllPerl(doc, matcher, compiled->text, run)) {
    case PerlReplaceEnd::Completed: return ReplaceAllEnd::Completed;
    case PerlReplaceEnd::Cancelled: return ReplaceAllEnd::Cancelled;
    case PerlReplaceEnd::Runaway: break;
    }
    ReportRunawayPattern();
    return ReplaceAllEnd::Runaway;
}

}  // namespace

ReplaceAllResult ReplaceAll(CLumDoc& doc, const ReplaceAllRequest& request) {
    WaitCursor wait;
    // Declared before run and so destroyed after it: the undo step stays open for as long as the
    // run exists.
    UndoStep step(doc);
    ReplaceRun run(doc, request.edited, request.cancelled);
    const SearchOptions& options = request.options;
    ReplaceAllResult result;
    // Perl is asked first because options.regex is set for it too. The second condition does the
    // classic replacing itself; when that succeeds, no branch is taken and the result stays
    // Completed.
    if (options.IsPerl())
        result.end = ReplaceAllPerlPattern(doc, request, run);
    else if (options.regex && !ReplaceAllRegex(doc, request.find, request.replacement, options.matchCase, run))
        result.end = ReplaceAllEnd::InvalidPattern;
    else if (!options.regex)
        ReplaceAllPlain(doc, request.find, request.replacement, options.matchCase, options.wholeWord, run);
    // The plain and classic runs do not return that they were cancelled, so it is read from run
    // here. An invalid pattern or a runaway match keeps its own end.
    if (result.end == ReplaceAllEnd::Completed && run.WasCancelled())
        result.end = ReplaceAllEnd::Cancelled;
    result.count = run.Count();
    result.last = run.Last();
    return result;
}

TextPos ReplaceAllInDocument(CLumDoc& doc, const std::string& find, const std::string& replacement, bool matchCase,
                             bool wholeWord, bool regex, const ReplaceEditSink& edited) {
    // The fields are filled by position, in the order of the struct. The syntax stays Classic and
    // no cancel function is given, and the caller gets -1 both for no match and for an invalid
    // pattern.
    ReplaceAllRequest request{find, replacement, {}, edited, {}};
    request.options.regex = regex;
    request.options.matchCase = matchCase;
    request.options.wholeWord = wholeWord;
    return ReplaceAll(doc, request).last;
}

std::string ReplacedCountNote(const ReplaceAllResult& result) {
    std::string note = result.count == 0   ? std::string("No occurrences replaced")
                       : result.count == 1 ? std::string("1 occurrence replaced")
                                           : std::to_string(result.count) + " occurrences replaced";
    // An invalid pattern adds nothing to the note. A run stopped before its first replacement
    // reads "No occurrences replaced (stopped)".
    if (result.end == ReplaceAllEnd::Cancelled || result.end == ReplaceAllEnd::Runaway)
        note += " (stopped)";
    return note;
}

// An empty string is a valid result that deletes the match, so callers must tell it from nullopt,
// which means the failure was reported.
std::optional<std::string> ReplacementFor(const CLumDoc& doc, TextPos start, TextPos end, const std::string& find,
                                          const std::string& replacement, const SearchOptions& options) {
    if (!options.IsPerl())
        return replacement;
    const std::optional<PerlReplace> compiled = CompilePerlReplace(doc, find, replacement, options);
    if (!compiled)
        return std::nullopt;
    PerlMatcher matcher(compiled->regex);
    std::string line, expanded;
    std::size_t startInLine = 0;
    // The groups are not kept from the search that found the match, so it is matched again in its
    // line, which then supplies their text.
    if (MatchAgainAt(doc.Buffer(), start, end, matcher, line, startInLine))
        compiled->text.Append(line, matcher, expanded);
    else
        compiled->text.AppendForText(doc.Buffer().GetText(start, end), expanded);
    return expanded;
}

namespace {

// One search of find next, from a place: the hit, or nothing once the pattern was found
// invalid or its match ran away (and reported).
using RegexSearchFn = std::function<std::optional<RegexHit>(TextPos from)>;

RegexSearchFn ClassicSearch(CLumDoc& doc, const FindNextRequest& request) {
    // Holds references to doc and request, so the function must not outlive the call that made it.
    // A miss is a hit at kNoPos; nullopt is kept for failure, which ends the walk.
    return [&doc, &request](TextPos from) -> std::optional<RegexHit> {
        const RegexHit hit =
            FindRegexHit(doc.Buffer(), from, request.text, request.options.matchCase, request.options.down);
        if (RegexError)
            return std::nullopt;
        return hit;
    };
}

RegexSearchFn PerlSearch(CLumDoc& doc, const FindNextRequest& request, PerlMatcher& matcher) {
    return [&doc, &request, &matcher](TextPos from) -> std::optional<RegexHit> {
        // The matcher belongs to FindRegexNext and is used again for each step of the walk, so the
        // pattern is compiled once.
        const PerlHit hit = FindPerlHit(doc.Buffer(), from, matcher, request.options.down);
        if (hit.runaway) {
            ReportRunawayPattern();
            return std::nullopt;
        }
        return RegexHit{hit.pos, hit.length};
    };
}

// Searches from pos and, while that finds the last match again, from one place further
// back each time; the last match found again at the text's start is no new match. False
// when the search failed.
bool WalkRegex(const RegexSearchFn& search, const FindNextRequest& request, TextPos pos, FindNextResult& result) {
    auto take = [&](TextPos from) {
        const std::optional<RegexHit> hit = search(from);
        if (!hit)
            return false;
        result.match = hit->pos;
        result.emptyMatch = hit->pos != kNoPos && hit->length == 0;
        // An empty match gets length 1 so that there is something to select; emptyMatch keeps the
        // difference.
        result.length = hit->pos != kNoPos ? std::max(hit->length, std::int32_t{1}) : 0;
        return true;
    };
    bool ok = take(pos);
    // A search from pos takes the rest of the line, so going up from 9 can find the match at 10
    // again. It is then repeated from 8, 7 and so on until the match differs, nothing is found or
    // p is 0.
    for (TextPos p = pos; ok && result.match == request.lastFound && result.match >= 0 && p > 0;)
        ok = take(--p);
    if (ok && result.match >= 0 && result.match == request.lastFound) {
        result.match = kNoPos;
        result.length = 0;
    }
    if (!ok) {
        result.invalidPattern = true;
        // The last match is handed back, so that the view's record of it stays as it was after a
        // failed search.
        result.match = request.lastFound;
        result.length = 0;
    }
    return ok;
}

bool FindRegexNext(CLumDoc& doc, const FindNextRequest& request, TextPos pos, FindNextResult& result) {
    if (!request.options.IsPerl())
        return WalkRegex(ClassicSearch(doc, request), request, pos, result);
    const PerlRegex regex(request.text, PerlOptionsFor(doc, request.options));
    if (!regex.IsValid()) {
        ReportInvalidPattern(regex.ErrorText());
        result.invalidPattern = true;
        result.match = request.lastFound;
        return false;
    }
    PerlMatcher matcher(regex);
    return WalkRegex(PerlSearch(doc, request, matcher), request, pos, result);
}

}  // namespace

FindNextResult FindNext(CLumDoc& doc, const FindNextRequest& request) {
    const SearchOptions& options = request.options;
    TextPos pos = request.caret;
    // In a view's first search the caret's own place counts, so a match starting there is found.
    if (request.lastFound != kNoPos) {
        // Step off the current match so that it is not found again.
        if (options.regex && options.down)
            pos += request.selEnd - request.selStart;
        else
            pos += options.down ? 1 : -1;
    }
    // The step can leave the text at either end, for example -1 going up from caret 0.
    pos = std::clamp(pos, 0, doc.Buffer().Length());
    FindNextResult result;
    if (options.regex) {
        // The failure has been reported by now; going on could show "Cannot find" as a second
        // message, as match may be -1.
        if (!FindRegexNext(doc, request, pos, result))
            return result;
        if (result.match >= 0)
            doc.SetHintValue(result.length);
    } else {
        result.match = FindPlain(doc.Buffer(), pos, request.text, options.matchCase, options.wholeWord, options.down);
        result.length = static_cast<std::int32_t>(request.text.size());
    }
    // The wording depends on whether this view had found something before, not on the direction.
    if (result.match < 0)
        ShowNotFound(request.lastFound == kNoPos ? "Cannot find '" : "No more occurences of '", request.text);
    return result;
}

}  // namespace lum
