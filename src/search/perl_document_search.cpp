/*
 * Walks a document line by line with a PerlMatcher, to find a hit below or above a position or to
 * replace every match. Each walk takes a line's text through LineView and turns match offsets in
 * it back into document positions. The matcher holds only its last match, so offsets and groups
 * are read before the next Find. A runaway match ends the walk at once.
 */
#include "search/perl_document_search.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace lum {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The text [from, to), straight from the buffer when it lies on one side of the gap, else
// copied into scratch. Valid until the buffer changes.
std::string_view LineView(const TextBuffer& buffer, TextPos from, TextPos to, std::string& scratch) {
    // The range can straddle the gap once at most, so two runs are enough. When no run is
    // reported, runs[0] stays an empty view.
    std::string_view runs[2];
    int count = 0;
    buffer.ForEachRun(from, to, [&](const char* data, std::size_t size) { runs[count++] = {data, size}; });
    if (count <= 1)
        return runs[0];
    scratch.assign(runs[0]);
    scratch.append(runs[1]);
    return scratch;
}

// Every line start is a line but the place behind a final line feed (an empty text has one
// line, the empty one).
bool IsLine(const TextBuffer& buffer, TextPos lineStart) { return lineStart < buffer.Length() || lineStart == 0; }

std::size_t NextCharacter(std::string_view line, std::size_t at, bool utf8) {
    return utf8 ? utf8::NextBoundary(line, at) : at + 1;
}

// The match of line that starts last at or before limit, as [start, end); start is kNone
// when there is none.
MatchStatus LastMatchUpTo(PerlMatcher& matcher, std::string_view line, std::size_t limit, std::size_t& start,
                          std::size_t& end) {
    // Find gives leftmost matches, so this walks forward and keeps the last one. It goes on one
    // character behind each match's start, not at its end, so overlapping matches count: for aa in
    // "aaaa" with limit 3 it meets 0, 1 and 2 and gives [2, 4).
    start = kNone;
    for (std::size_t from = 0; from <= limit;) {
        const MatchStatus status = matcher.Find(line, from);
        if (status == MatchStatus::Runaway)
            return status;
        if (status == MatchStatus::NoMatch || matcher.Start() > limit)
            break;
        start = matcher.Start();
        end = matcher.End();
        // An empty match at the line's end leaves no character to step over.
        if (start >= line.size())
            break;
        from = NextCharacter(line, start, matcher.Regex().IsUtf8());
    }
    return start == kNone ? MatchStatus::NoMatch : MatchStatus::Match;
}

PerlHit HitAt(TextPos lineStart, std::size_t start, std::size_t end) {
    // A \K in a lookahead can put start behind end; the max then gives length 0, where the
    // unsigned subtraction would wrap.
    return {lineStart + static_cast<TextPos>(start), static_cast<std::int32_t>(std::max(end, start) - start)};
}

PerlHit FindDown(const TextBuffer& buffer, TextPos pos, PerlMatcher& matcher) {
    std::string scratch;
    TextPos lineStart = buffer.LineStartOf(pos);
    std::size_t from = static_cast<std::size_t>(pos - lineStart);
    while (IsLine(buffer, lineStart)) {
        const TextPos lineEnd = buffer.LineEndOf(lineStart);
        const std::string_view line = LineView(buffer, lineStart, lineEnd, scratch);
        const MatchStatus status = matcher.Find(line, std::min(from, line.size()));
        if (status == MatchStatus::Runaway)
            return {kNoPos, 0, true};
        if (status == MatchStatus::Match)
            return HitAt(lineStart, matcher.Start(), matcher.End());
        if (lineEnd >= buffer.Length())
            break;
        // Steps over the line feed. In "ab\n" this gives 3, the text's length, which IsLine
        // refuses, so the loop ends.
        lineStart = lineEnd + 1;
        from = 0;
    }
    return {};
}

PerlHit FindUp(const TextBuffer& buffer, TextPos pos, PerlMatcher& matcher) {
    std::string scratch;
    TextPos lineStart = buffer.LineStartOf(pos);
    std::size_t start = kNone, end = 0;
    if (IsLine(buffer, lineStart)) {
        const std::string_view line = LineView(buffer, lineStart, buffer.LineEndOf(lineStart), scratch);
        const std::size_t from = std::min(static_cast<std::size_t>(pos - lineStart), line.size());
        MatchStatus status = matcher.Find(line, from);
        if (status == MatchStatus::Match)
            return HitAt(lineStart, matcher.Start(), matcher.End());
        // Only starts before pos are left to try, hence the limit from - 1, which would wrap for
        // from 0.
        if (status != MatchStatus::Runaway && from > 0)
            status = LastMatchUpTo(matcher, line, from - 1, start, end);
        if (status == MatchStatus::Runaway)
            return {kNoPos, 0, true};
        if (status == MatchStatus::Match)
            return HitAt(lineStart, start, end);
    }
    while (lineStart > 0) {
        lineStart = buffer.LineStartOf(lineStart - 1);
        const std::string_view line = LineView(buffer, lineStart, buffer.LineEndOf(lineStart), scratch);
        // With line.size() as the limit, an empty match at the line's end, as $ gives, counts too.
        const MatchStatus status = LastMatchUpTo(matcher, line, line.size(), start, end);
        if (status == MatchStatus::Runaway)
            return {kNoPos, 0, true};
        if (status == MatchStatus::Match)
            return HitAt(lineStart, start, end);
    }
    return {};
}

// The replacements of one line whose first match the matcher holds; delta gathers how much
// longer the line became.
PerlReplaceEnd ReplaceInLine(TextPos lineStart, std::string_view line, PerlMatcher& matcher,
                             const ReplacementText& replacement, ReplaceRun& run, std::int32_t& delta) {
    std::string expansion;
    for (;;) {
        const std::size_t start = matcher.Start(), end = std::max(matcher.End(), matcher.Start());
        expansion.clear();
        replacement.Append(line, matcher, expansion);
        const auto removed = static_cast<std::int32_t>(end - start);
        // start is an offset in the unchanged line; delta moves it to where that text now stands.
        // Replacing a by xyz in "a b a", the first replacement makes delta 2, so the second match,
        // at 4, is replaced at 6.
        const std::int32_t inserted = run.Replace(lineStart + static_cast<TextPos>(start) + delta, removed, expansion);
        delta += inserted - removed;
        if (run.Cancelled())
            return PerlReplaceEnd::Cancelled;
        const bool empty = start == end;
        if (empty && end >= line.size())
            return PerlReplaceEnd::Completed;
        // An empty match leaves end where it was, so the same match would come back for ever
        // unless it is refused there. x* in "ab" thus matches empty at 0, 1 and 2, and the test
        // above stops at the line's end.
        const MatchStatus status = matcher.Find(line, end, false, empty);
        if (status == MatchStatus::Runaway)
            return PerlReplaceEnd::Runaway;
        if (status == MatchStatus::NoMatch)
            return PerlReplaceEnd::Completed;
    }
}

}  // namespace

PerlHit FindPerlHit(const TextBuffer& buffer, TextPos pos, PerlMatcher& matcher, bool down) {
    pos = std::clamp(pos, 0, buffer.Length());
    return down ? FindDown(buffer, pos, matcher) : FindUp(buffer, pos, matcher);
}

PerlReplaceEnd ReplaceAllPerl(CLumDoc& doc, PerlMatcher& matcher, const ReplacementText& replacement, ReplaceRun& run) {
    std::string scratch, line;
    for (TextPos lineStart = 0; IsLine(doc.Buffer(), lineStart);) {
        if (run.Cancelled())
            return PerlReplaceEnd::Cancelled;
        TextPos lineEnd = doc.Buffer().LineEndOf(lineStart);
        const std::string_view view = LineView(doc.Buffer(), lineStart, lineEnd, scratch);
        const MatchStatus status = matcher.Find(view, 0);
        if (status == MatchStatus::Runaway)
            return PerlReplaceEnd::Runaway;
        if (status == MatchStatus::Match) {
            line.assign(view);  // the replacements change the buffer under the view
            std::int32_t delta = 0;
            const PerlReplaceEnd end = ReplaceInLine(lineStart, line, matcher, replacement, run, delta);
            if (end != PerlReplaceEnd::Completed)
                return end;
            // Moves lineEnd behind the inserted text, so line feeds in a replacement start no line
            // to be searched. With a replaced by "x\ny" in "a\na", lineEnd goes from 1 to 3 and
            // the next line starts at 4.
            lineEnd += delta;
        }
        if (lineEnd >= doc.Buffer().Length())
            break;
        lineStart = lineEnd + 1;
    }
    return PerlReplaceEnd::Completed;
}

bool MatchAgainAt(const TextBuffer& buffer, TextPos start, TextPos end, PerlMatcher& matcher, std::string& line,
                  std::size_t& startInLine) {
    const TextPos lineStart = buffer.LineStartOf(start);
    line = buffer.GetText(lineStart, buffer.LineEndOf(lineStart));
    startInLine = static_cast<std::size_t>(start - lineStart);
    if (end < start || startInLine > line.size())
        return false;
    // Matching is anchored in the whole line, so lookbehinds still see the text before start. A
    // match of another length than end - start is refused.
    return matcher.Find(line, startInLine, true) == MatchStatus::Match &&
           matcher.End() == startInLine + static_cast<std::size_t>(end - start);
}

}  // namespace lum
