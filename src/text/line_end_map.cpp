/*
 * Keeps the marks in a sorted array where an edit leaves a shift pending: At adds m_stepShift to
 * the entries from m_step on. OnEdit moves that step to the edit, while Positions and PutBack
 * settle the shift first because they use the stored values directly. For an undo, Remember has to
 * run before OnEdit erases the deleted marks, and PutBack once the bytes are in the buffer again.
 */
#include "text/line_end_map.h"

#include <algorithm>

#include "base/lum_assert.h"
#include "text/text_buffer.h"
#include "text/undo_record.h"

namespace lum {

std::string_view LineEndsName(LineEnds kind) {
    switch (kind) {
    case LineEnds::Lf: return "LF";
    case LineEnds::CrLf: return "CR LF";
    case LineEnds::Mixed: return "Mixed";
    }
    return {};
}

std::span<const TextPos> LineEndMap::Positions() const {
    Settle();
    return m_marks;
}

bool LineEndMap::IsMarked(TextPos p) const {
    std::size_t index = LowerBound(p);
    return index < m_marks.size() && At(index) == p;
}

void LineEndMap::Clear() {
    m_marks.clear();
    m_step = 0;
    m_stepShift = 0;
    // Records stamped with the old number no longer match in PutBack.
    ++m_generation;
}

void LineEndMap::Assign(std::vector<TextPos> positions) {
    Clear();
    m_marks = std::move(positions);
    m_step = m_marks.size();
}

// Searches through At, so a shift may stay pending. Gives Count() when every mark lies before p.
std::size_t LineEndMap::LowerBound(TextPos p) const {
    std::size_t low = 0;
    std::size_t high = m_marks.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (At(middle) < p)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// At gives the same positions before and after. With a shift of 5, a mark stored as 40 becomes 45
// when the step passes it going forward, and 40 again when the step goes back.
void LineEndMap::MoveStepTo(std::size_t index) {
    if (m_stepShift == 0) {
        m_step = index;
        return;
    }
    for (; m_step < index; ++m_step)
        m_marks[m_step] += m_stepShift;
    for (; m_step > index; --m_step)
        m_marks[m_step - 1] -= m_stepShift;
}

void LineEndMap::Settle() const {
    if (m_stepShift != 0)
        for (; m_step < m_marks.size(); ++m_step)
            m_marks[m_step] += m_stepShift;
    m_step = m_marks.size();
    m_stepShift = 0;
}

void LineEndMap::OnEdit(TextPos pos, std::int32_t removed, std::int32_t inserted) {
    if (m_marks.empty())
        return;
    LUM_ASSERT(pos >= 0 && removed >= 0 && inserted >= 0);
    const std::size_t first = LowerBound(pos);
    // Whichever way the step has to go, it only passes the marks between the last edit
    // and this one.
    MoveStepTo(first);
    const std::size_t last = LowerBound(pos + removed);
    m_marks.erase(m_marks.begin() + static_cast<std::ptrdiff_t>(first),
                  m_marks.begin() + static_cast<std::ptrdiff_t>(last));
    // With marks 10, 20 and 30, replacing 10 bytes at 15 by 3 erases 20, and 30 then reads as 30 -
    // 7 = 23.
    m_stepShift += inserted - removed;
    if (m_step == m_marks.size())
        m_stepShift = 0;
}

void LineEndMap::Remember(UndoRecord& record) const {
    std::int32_t length = 0;
    if (record.kind == UndoKind::BlockDeleted)
        length = record.length;
    else if (record.kind == UndoKind::CharDeleted && record.character == '\n')
        length = 1;
    record.lineEnds.clear();
    record.lineEndGeneration = m_generation;
    if (m_marks.empty() || length <= 0)
        return;
    for (std::size_t index = LowerBound(record.position); index < m_marks.size(); ++index) {
        const TextPos p = At(index);
        if (p >= record.position + length)
            break;
        // Kept relative to the record: a mark at 107 in a block deleted at 100 is remembered as 7.
        record.lineEnds.push_back(p - record.position);
    }
}

void LineEndMap::PutBack(const UndoRecord& record, const TextBuffer& buffer) {
    if (record.lineEnds.empty() || record.lineEndGeneration != m_generation)
        return;
    if (record.kind != UndoKind::BlockDeleted && record.kind != UndoKind::CharDeleted)
        return;
    std::vector<TextPos> back;
    for (std::int32_t offset : record.lineEnds) {
        const TextPos p = record.position + offset;
        // The insertion may have failed or been cut short: only a line feed takes a mark.
        if (p >= 0 && p < buffer.Length() && buffer.CharAt(p) == '\n')
            back.push_back(p);
    }
    if (back.empty())
        return;
    Settle();
    // The bytes were just inserted, so no mark lies among them and they go in as one run;
    // only a cut-short insertion may have left marks between them, and is merged.
    auto at = std::lower_bound(m_marks.begin(), m_marks.end(), back.front());
    // When the first mark not before the run lies past its end, the run goes in whole, as 10 and
    // 12 do between 5 and 40.
    if (at == m_marks.end() || *at > back.back()) {
        m_marks.insert(at, back.begin(), back.end());
    } else {
        const auto old = static_cast<std::ptrdiff_t>(m_marks.size());
        m_marks.insert(m_marks.end(), back.begin(), back.end());
        std::inplace_merge(m_marks.begin(), m_marks.begin() + old, m_marks.end());
        // A position that was still marked would otherwise stand twice.
        m_marks.erase(std::unique(m_marks.begin(), m_marks.end()), m_marks.end());
    }
    m_step = m_marks.size();
}

bool LineEndMap::FitsText(const TextBuffer& buffer) const {
    // Starting at -1 makes the order test reject a negative first position too.
    TextPos previous = -1;
    for (std::size_t index = 0; index < m_marks.size(); ++index) {
        const TextPos p = At(index);
        if (p <= previous || p >= buffer.Length() || buffer.CharAt(p) != '\n')
            return false;
        previous = p;
    }
    return true;
}

}  // namespace lum
