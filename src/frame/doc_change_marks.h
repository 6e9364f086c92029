#pragma once
// The change marks of one open document: it follows the document's text as a watcher,
// and a moment after the last edit (or at once after a load, a new name or a change of
// the repository) hands a snapshot of the text to the worker; the marks it gets back are
// what the document's views show in their gutters (text/gutter_marks.h). A document outside a work tree, or one the index does
// not list, costs an edit nothing more than the look at its state.

#include <QTimer>

#include <cstdint>
#include <memory>

#include "frame/change_marks_worker.h"
#include "project/change_marks.h"
#include "text/gutter_marks.h"
#include "text/text_change.h"

namespace lum {

class CLumDoc;

class DocChangeMarks final : public ITextWatcher, public IGutterMarkSource {
public:
    // How long typing may pause before the marks are computed again.
    static constexpr int kSettleMs = 250;

    DocChangeMarks(CLumDoc& doc, CChangeMarksWorker& worker, std::uint64_t id);
    // Leaves the document (which must still be alive) and its views.
    ~DocChangeMarks();
    DocChangeMarks(const DocChangeMarks&) = delete;
    DocChangeMarks& operator=(const DocChangeMarks&) = delete;

    std::uint64_t Id() const { return m_id; }
    CLumDoc& Doc() const { return m_doc; }
    // The base last read: its state, branch and repository folder.
    const GitFileBase& Base() const { return *m_base; }
    const ChangeMarks& Marks() const { return m_marks; }

    // Computes the marks again soon, after reading the base again when rereadBase.
    void Refresh(bool rereadBase);
    // Takes a result of the worker: a base read for it unless a later one was read, its
    // marks unless a newer job is under way (false then).
    bool Take(MarksResult result);

    LineChange MarkOf(std::int32_t line) const { return m_marks.At(line); }
    void MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const override;
    void OnTextChanged(const CLumDoc& doc, const TextChange& change) override;

private:
    void PostJob();

    CLumDoc& m_doc;
    CChangeMarksWorker& m_worker;
    std::uint64_t m_id;
    std::uint64_t m_generation = 0;
    std::uint64_t m_baseGeneration = 0;  // the job whose reading gave m_base
    bool m_rereadBase = true;
    std::shared_ptr<const GitFileBase> m_base;
    ChangeMarks m_marks;
    QTimer m_settle;
};

}  // namespace lum
