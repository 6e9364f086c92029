#include "frame/doc_change_marks.h"

#include "text/lum_doc.h"

namespace lum {

DocChangeMarks::DocChangeMarks(CLumDoc& doc, CChangeMarksWorker& worker, std::uint64_t id)
    : m_doc(doc), m_worker(worker), m_id(id), m_base(std::make_shared<const GitFileBase>()) {
    m_settle.setSingleShot(true);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { PostJob(); });
    m_doc.AddWatcher(*this);
    SetLineMarkSource(m_doc, this);
    Refresh(true);
}

DocChangeMarks::~DocChangeMarks() {
    m_worker.Forget(m_id);
    SetLineMarkSource(m_doc, nullptr);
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
        RepaintLineMarks(m_doc);
    return true;
}

}  // namespace lum
