#include "frame/doc_change_marks.h"

#include <algorithm>
#include <string>

#include "text/lum_doc.h"

namespace lum {
namespace {

// The colours `git diff` readers know from other editors' gutters.
// clang-format off
constexpr Rgb kAddedColor   {0x2e, 0xa0, 0x43};
constexpr Rgb kChangedColor {0x1f, 0x6f, 0xeb};
constexpr Rgb kRemovedColor {0xd0, 0x30, 0x30};
// clang-format on

std::string LinesNote(std::int32_t count, const char* what) {
    return std::to_string(count) + (count == 1 ? " line " : " lines ") + what;
}

// A block's marks within first..last: a bar beside each added or changed line; for lines
// removed, a wedge on the line below the gap.
void AppendMarks(const DiffHunk& hunk, std::int32_t first, std::int32_t last, std::int32_t lastLine,
                 std::vector<GutterMark>& out) {
    if (hunk.newCount == 0) {
        const std::int32_t line = std::min(hunk.newStart + 1, lastLine);
        if (line >= first && line <= last)
            out.push_back({line, GutterMarkKind::Wedge, kRemovedColor, LinesNote(hunk.oldCount, "removed")});
        return;
    }
    const bool added = hunk.oldCount == 0;
    const std::string note = added ? LinesNote(hunk.newCount, "added") : LinesNote(hunk.newCount, "changed");
    const std::int32_t from = std::max(first, hunk.newStart);
    const std::int32_t to = std::min(last, hunk.newStart + hunk.newCount - 1);
    for (std::int32_t line = from; line <= to; ++line)
        out.push_back({line, GutterMarkKind::Bar, added ? kAddedColor : kChangedColor, note});
}

}  // namespace

DocChangeMarks::DocChangeMarks(CLumDoc& doc, CChangeMarksWorker& worker, std::uint64_t id)
    : m_doc(doc), m_worker(worker), m_id(id), m_base(std::make_shared<const GitFileBase>()) {
    m_settle.setSingleShot(true);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { PostJob(); });
    m_doc.AddWatcher(*this);
    m_doc.Marks().AddSource(*this);
    Refresh(true);
}

DocChangeMarks::~DocChangeMarks() {
    m_worker.Forget(m_id);
    m_doc.Marks().RemoveSource(*this);
    m_doc.Marks().Changed(1, GutterMarks::kToLastLine);
    m_doc.RemoveWatcher(*this);
}

void DocChangeMarks::Refresh(bool rereadBase) {
    m_rereadBase = m_rereadBase || rereadBase;
    m_settle.start(0);
}

void DocChangeMarks::OnTextChanged(const CLumDoc&, const TextChange& change) {
    if (change.IsWholeText()) {
        Refresh(true);
        return;
    }
    // Outside a work tree nothing is computed; a base still being read decides at its end.
    if (m_base->state != GitFileState::Tracked && !m_rereadBase)
        return;
    if (!m_settle.isActive() || m_settle.interval() != 0)
        m_settle.start(kSettleMs);
}

void DocChangeMarks::PostJob() {
    if (m_doc.PathName().empty()) {
        m_rereadBase = false;
        return;
    }
    MarksJob job;
    job.docId = m_id;
    job.generation = ++m_generation;
    job.path = m_doc.PathName();
    if (!m_rereadBase)
        job.base = m_base;
    m_rereadBase = false;
    // The base alone decides whether the text is needed.
    if (job.base == nullptr || job.base->state == GitFileState::Tracked)
        job.text = m_doc.Buffer().GetText(0, m_doc.Buffer().Length());
    m_worker.Post(std::move(job));
}

bool DocChangeMarks::Take(MarksResult result) {
    if (result.baseRead && result.generation > m_baseGeneration) {
        m_base = result.base;
        m_baseGeneration = result.generation;
        // The jobs after it measured against the base before it: once more with this one.
        if (result.generation != m_generation)
            Refresh(false);
    }
    if (result.generation != m_generation)
        return false;
    const bool hadMarks = !m_marks.Empty();
    m_marks = std::move(result.marks);
    if (hadMarks || !m_marks.Empty())
        m_doc.Marks().Changed(1, GutterMarks::kToLastLine);
    return true;
}

void DocChangeMarks::MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const {
    const std::int32_t lastLine = m_doc.Buffer().LineBreaks() + 1;
    for (const DiffHunk& hunk : m_marks.Hunks())
        if (hunk.newStart + std::max(hunk.newCount, 1) >= first && hunk.newStart <= last)
            AppendMarks(hunk, first, last, lastLine, out);
}

}  // namespace lum
