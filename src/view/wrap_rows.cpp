/*
 * Breaks long lines into screen rows on demand and remembers the row starts as byte offsets from
 * their line's start. RowAt, FirstRow, LastRow, Next and Previous go through LineOf, which first
 * replays pending buffer edits (CatchUp, Apply) and then finds or creates the kept line. BreakUpTo
 * extends that line with RowEnd until the wanted offset is covered, and MakeRow turns the offsets
 * into a WrapRow of text positions. A WrapRow is a snapshot that an edit or a new width makes
 * stale, while the kept lines catch up at the next question.
 */
#include "view/wrap_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {
namespace {

constexpr std::int64_t kAnyWidth = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kWholeLine = std::numeric_limits<std::int64_t>::max();
// The first look at a row takes this many bytes, and twice as many while they all fit.
constexpr std::int64_t kFirstChunk = 256;
// Leading blanks beyond this many bytes indent no row: they fill half a window anyway.
constexpr TextPos kMaxIndentBytes = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void WrapRows::Configure(const LineLayout& layout, std::int64_t width) {
    // Clamped before the comparison, so widths 0 and -5 both count as 1 and asking for them again
    // keeps the rows.
    width = std::max<std::int64_t>(width, 1);
    if (layout == m_layout && width == m_width)
        return;
    m_layout = layout;
    m_width = width;
    Clear();
}

void WrapRows::Clear() {
    m_lines.clear();
    m_linesMeasured = 0;
    m_rowsMeasured = 0;
}

// Must run before m_lines is searched, because the kept starts are positions as of edit
// m_editsSeen. The measured totals survive it, so the estimates keep their average across edits.
void WrapRows::CatchUp(const TextBuffer& text) {
    if (m_text != &text || text.EditCount() < m_editsSeen) {
        m_lines.clear();
        m_text = &text;
        m_editsSeen = text.EditCount();
    }
    for (; m_editsSeen < text.EditCount(); ++m_editsSeen) {
        const std::optional<TextEdit> edit = text.EditAt(m_editsSeen);
        // A gap in the replay leaves no way to place the kept lines, so they all go and counting
        // resumes from the present edit.
        if (!edit) {
            m_lines.clear();
            m_editsSeen = text.EditCount();
            return;
        }
        Apply(*edit);
    }
}

void WrapRows::Apply(const TextEdit& edit) {
    auto gone = [&edit](Line& line) {
        std::int32_t keep = 0;
        if (!FollowEdit(edit, line.start, keep))
            return true;
        if (keep == std::numeric_limits<std::int32_t>::max() || (line.end >= 0 && keep > line.end))
            return false;  // above or below the line
        // A row's break was decided by bytes up to a row's length past its end: the rows
        // that start where no decision read the changed bytes stay.
        std::size_t kept = 1;
        // With rows at 0, 100 and 190 and keep at 250, the row at 100 stays (200 plus one
        // character's bytes is within 250) and the one at 190 goes (280 is not). Row 0 stays in
        // any case.
        while (kept < line.rows.size() &&
               std::int64_t{2} * line.rows[kept] - line.rows[kept - 1] + std::int64_t{utf8::kMaxSequenceBytes} <= keep)
            ++kept;
        line.rows.resize(kept);
        // Marks both as unknown: BreakUpTo resumes from the last row kept, and LineOf measures the
        // indent again.
        line.end = -1;
        line.indent = -1;
        return false;
    };
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(), gone), m_lines.end());
}

std::string WrapRows::RowBytes(const TextBuffer& text, TextPos from, TextPos to) const {
    std::string bytes;
    text.ForEachRun(from, to, [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

std::int64_t WrapRows::Indent(const TextBuffer& text, TextPos lineStart) const {
    const TextPos limit = std::min(text.Length(), lineStart + kMaxIndentBytes);
    TextPos p = lineStart;
    while (p < limit && IsBlank(static_cast<char>(text.CharAt(p))))
        ++p;
    if (p == lineStart || p == limit)
        return 0;
    TextPos next = 0;
    const std::int64_t width = PlaceInLine(RowBytes(text, lineStart, p), m_layout, kAnyWidth, next).width;
    // In a window 400 wide an indent of 200 stands and one of 201 becomes 0, so later rows keep at
    // least half the width.
    return width * 2 > m_width ? 0 : width;
}

// The reference holds until the next call, which may insert into or erase from m_lines.
WrapRows::Line& WrapRows::LineOf(const TextBuffer& text, TextPos lineStart) {
    CatchUp(text);
    auto byStart = [](const Line& line, TextPos start) { return line.start < start; };
    auto at = std::lower_bound(m_lines.begin(), m_lines.end(), lineStart, byStart);
    if (at == m_lines.end() || at->start != lineStart) {
        if (m_lines.size() >= kMaxLines) {
            m_lines.erase(std::min_element(m_lines.begin(), m_lines.end(),
                                           [](const Line& a, const Line& b) { return a.lastUse < b.lastUse; }));
            // The erase shifted the lines behind it, so the place to insert has to be found again
            // to keep m_lines sorted.
            at = std::lower_bound(m_lines.begin(), m_lines.end(), lineStart, byStart);
        }
        at = m_lines.insert(at, Line{lineStart, {0}, -1, -1, 0});
    }
    at->lastUse = ++m_useClock;
    if (at->indent < 0)
        at->indent = Indent(text, lineStart);
    return *at;
}

std::int64_t WrapRows::Available(const Line& line, std::size_t index) const {
    return index == 0 ? m_width : m_width - line.indent;
}

std::int32_t WrapRows::RowEnd(const TextBuffer& text, const Line& line, std::int32_t from, std::int32_t& lineEnd) {
    const TextPos start = line.start + from;
    // The row being measured is the last one found, so from must equal line.rows.back().
    const std::int64_t available = Available(line, line.rows.size() - 1);
    for (std::int64_t chunk = kFirstChunk;; chunk *= 2) {
        const auto limit = static_cast<TextPos>(std::min<std::int64_t>(text.Length(), start + chunk));
        const TextPos lineFeed = text.FindForward(start, limit, '\n');
        const bool endsLine = lineFeed >= 0 || limit == text.Length();
        // A look that stops short of the line's end stops in front of a whole character.
        const TextPos to = lineFeed >= 0 ? lineFeed : endsLine ? limit : text.CharStartOf(limit);
        const std::string bytes = RowBytes(text, start, to);
        TextPos next = 0;
        const auto q = static_cast<std::size_t>(PlaceInLine(bytes, m_layout, available, next).pos);
        if (q == bytes.size()) {
            // Everything fits but the line goes on, so the edge is not reached yet; look again
            // with twice the bytes.
            if (!endsLine)
                continue;
            lineEnd = to - line.start;
            return -1;
        }
        ++m_rowsBroken;
        // The minimum of 1 keeps the row starts strictly rising, without which BreakUpTo would not
        // end.
        if (q == 0)  // not even one character fits: it takes the row alone
            return from + std::max<TextPos>(next, 1);
        std::size_t end = q;
        if (IsBlank(bytes[q])) {
            end = q + 1;  // one blank may stand past the edge
        } else {
            // With q at 90, near is 30 and the search runs from byte 89 down to 60. A blank at 70
            // ends the row at 71; with none the row is cut at 90.
            const std::size_t near = std::max<std::size_t>(q / kNearBlankShare, 1);
            for (std::size_t b = q; b-- > q - near;)
                if (IsBlank(bytes[b])) {
                    end = b + 1;
                    break;
                }
        }
        // The blank let past the edge is the line's last byte, so this row ends the line: q 90 of
        // 91 bytes gives end 91.
        if (end == bytes.size() && endsLine) {
            lineEnd = to - line.start;
            return -1;
        }
        return from + static_cast<std::int32_t>(end);
    }
}

void WrapRows::BreakUpTo(const TextBuffer& text, Line& line, std::int64_t offset) {
    // Stops once a row start lies beyond offset, which also fixes the end of the row holding it.
    // With rows of 100 bytes, offset 150 finds the starts 100 and 200.
    while (line.end < 0 && line.rows.back() <= offset) {
        std::int32_t lineEnd = -1;
        const std::int32_t end = RowEnd(text, line, line.rows.back(), lineEnd);
        if (end < 0) {
            line.end = lineEnd;
            // Counted when the end is found, so a line broken only in part does not distort the
            // average.
            ++m_linesMeasured;
            m_rowsMeasured += static_cast<std::int64_t>(line.rows.size());
        } else {
            line.rows.push_back(end);
        }
    }
}

// The row's end must be known: either a later row start was found or line.end is set. BreakUpTo
// sees to that before the calls here.
WrapRow WrapRows::MakeRow(const Line& line, std::size_t index) const {
    WrapRow row;
    row.lineStart = line.start;
    row.start = line.start + line.rows[index];
    row.last = index + 1 == line.rows.size();
    row.end = line.start + (row.last ? line.end : line.rows[index + 1]);
    row.index = static_cast<std::int32_t>(index);
    row.indent = index == 0 ? 0 : line.indent;
    return row;
}

WrapRow WrapRows::RowAt(const TextBuffer& text, TextPos p) {
    CatchUp(text);
    // The nearest kept line in front of p holds p unless a line feed stands in between.
    TextPos lineStart = kNoPos;
    auto after = std::upper_bound(m_lines.begin(), m_lines.end(), p,
                                  [](TextPos pos, const Line& line) { return pos < line.start; });
    if (after != m_lines.begin()) {
        const Line& near = *std::prev(after);
        const TextPos known = near.start + (near.end >= 0 ? near.end : near.rows.back());
        // Up to known the line is free of line feeds, so only the bytes from there to p are
        // searched, not the way back to the line's start.
        if (p <= known || text.FindForward(known, p, '\n') < 0)
            lineStart = near.start;
    }
    if (lineStart < 0)
        lineStart = text.LineStartOf(p);
    Line& line = LineOf(text, lineStart);
    BreakUpTo(text, line, p - lineStart);
    // The last start at or below the offset: with starts 0, 100 and 200, offset 100 gives row 1,
    // not row 0.
    const auto at = std::upper_bound(line.rows.begin(), line.rows.end(), p - lineStart);
    return MakeRow(line, static_cast<std::size_t>(at - line.rows.begin()) - 1);
}

WrapRow WrapRows::FirstRow(const TextBuffer& text, TextPos lineStart) {
    Line& line = LineOf(text, lineStart);
    BreakUpTo(text, line, 0);
    return MakeRow(line, 0);
}

WrapRow WrapRows::LastRow(const TextBuffer& text, TextPos lineStart) {
    Line& line = LineOf(text, lineStart);
    BreakUpTo(text, line, kWholeLine);
    return MakeRow(line, line.rows.size() - 1);
}

bool WrapRows::Next(const TextBuffer& text, WrapRow& row) {
    if (!row.last) {
        Line& line = LineOf(text, row.lineStart);
        const std::int32_t offset = row.end - row.lineStart;
        BreakUpTo(text, line, offset);
        const auto at = std::upper_bound(line.rows.begin(), line.rows.end(), offset);
        row = MakeRow(line, static_cast<std::size_t>(at - line.rows.begin()) - 1);
        return true;
    }
    if (row.end >= text.Length())
        return false;
    // Steps over the line feed. After a final line feed this is the text's length, which yields
    // one empty row.
    row = FirstRow(text, row.end + 1);
    return true;
}

bool WrapRows::Previous(const TextBuffer& text, WrapRow& row) {
    if (row.start > row.lineStart) {
        Line& line = LineOf(text, row.lineStart);
        // The byte in front of this row lies in the row above, whatever its index.
        const std::int32_t offset = row.start - row.lineStart - 1;
        BreakUpTo(text, line, offset);
        const auto at = std::upper_bound(line.rows.begin(), line.rows.end(), offset);
        row = MakeRow(line, static_cast<std::size_t>(at - line.rows.begin()) - 1);
        return true;
    }
    if (row.lineStart == 0)
        return false;
    // Position lineStart - 1 is the line feed of the line above. That line is broken to its end,
    // which costs time when it is long.
    row = LastRow(text, RowAt(text, row.lineStart - 1).lineStart);
    return true;
}

// A negative count moves up, and one of the two loops does nothing. Asked for -3 from the text's
// second row, it returns -1.
std::int64_t WrapRows::Move(const TextBuffer& text, WrapRow& row, std::int64_t count) {
    std::int64_t moved = 0;
    while (moved < count && Next(text, row))
        ++moved;
    while (moved > count && Previous(text, row))
        --moved;
    return moved;
}

std::int64_t WrapRows::RowsDown(const TextBuffer& text, WrapRow row, TextPos p, std::int64_t limit) {
    std::int64_t rows = 0;
    // A p equal to row.end belongs to the next row, except on a line's last row, which owns its
    // end.
    while (rows < limit && (p >= row.end && !(row.last && p == row.end)) && Next(text, row))
        ++rows;
    return rows;
}

std::int64_t WrapRows::XOf(const TextBuffer& text, const WrapRow& row, TextPos p) const {
    TextPos next = 0;
    return row.indent +
           PlaceInLine(RowBytes(text, row.start, std::clamp(p, row.start, row.end)), m_layout, kAnyWidth, next).width;
}

TextPos WrapRows::LastCaretPos(const TextBuffer& text, const WrapRow& row) const {
    // The end of a row that is not the last is the next row's start, where a caret would show one
    // row lower.
    return row.last || row.end <= row.start ? row.end : text.PrevCharPos(row.end);
}

TextPos WrapRows::PlaceAt(const TextBuffer& text, const WrapRow& row, std::int64_t x, TextPos* next) const {
    const TextPos last = LastCaretPos(text, row);
    TextPos after = 0;
    const TextPos pos =
        x < row.indent
            ? row.start
            : row.start + PlaceInLine(RowBytes(text, row.start, row.end), m_layout, x - row.indent, after).pos;
    if (next != nullptr)
        *next = x < row.indent ? row.start : std::min(row.start + after, last);
    return std::min(pos, last);
}

double WrapRows::RowsPerLine() const {
    return m_linesMeasured == 0 ? 1.0 : static_cast<double>(m_rowsMeasured) / static_cast<double>(m_linesMeasured);
}

std::int64_t WrapRows::EstimatedRows(const TextBuffer& text) const {
    const std::int64_t lines = std::int64_t{text.LineBreaks()} + 1;
    // With 50 rows measured over 40 lines, 1000 lines are taken as 1250 rows.
    return std::max<std::int64_t>(lines, std::llround(static_cast<double>(lines) * RowsPerLine()));
}

std::int64_t WrapRows::EstimatedRowsAbove(std::int32_t lineIndex, const WrapRow& row) const {
    return std::llround(static_cast<double>(lineIndex) * RowsPerLine()) + row.index;
}

}  // namespace lum
