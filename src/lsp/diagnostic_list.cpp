/*
 * Set sorts a document's diagnostics by start, and Follow shifts them through edits until the next
 * Set. Moved maps positions without swapping any two, so the order survives. At depends on that
 * order to stop its scan early.
 */
#include "lsp/diagnostic_list.h"

#include <algorithm>

namespace lum {
namespace {

// Where p lies after change: before it unchanged, in the removed bytes at the change's
// start, behind them moved by the change's delta.
TextPos Moved(TextPos p, const TextChange& change) {
    if (p <= change.pos)
        return p;
    if (p < change.pos + change.removed)
        return change.pos;
    return p + change.Delta();
}

}  // namespace

const char* SeverityWord(DiagnosticSeverity severity) {
    switch (severity) {
    case DiagnosticSeverity::Error: return "error";
    case DiagnosticSeverity::Warning: return "warning";
    case DiagnosticSeverity::Information: return "info";
    case DiagnosticSeverity::Hint: return "note";
    }
    return "error";
}

void DiagnosticList::Set(std::vector<Diagnostic> diagnostics) {
    m_items = std::move(diagnostics);
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.start < b.start; });
}

void DiagnosticList::Follow(const TextChange& change, std::int32_t changeLine, std::int32_t lineDelta) {
    if (change.IsWholeText()) {
        m_items.clear();
        return;
    }
    for (Diagnostic& item : m_items) {
        // The line is worked out before start moves, since both tests compare the old start with
        // the change's old coordinates. A start inside the removed bytes lands on changeLine; one
        // behind them shifts by lineDelta.
        if (changeLine >= 0 && item.start > change.pos)
            item.line = item.start < change.pos + change.removed ? changeLine : item.line + lineDelta;
        item.start = Moved(item.start, change);
        item.end = std::max(item.start, Moved(item.end, change));
    }
}

const Diagnostic* DiagnosticList::At(TextPos pos) const {
    const Diagnostic* found = nullptr;
    for (const Diagnostic& item : m_items) {
        if (item.start > pos)
            break;
        const bool holds = pos < item.end || pos == item.start;
        // A lower number is more severe; on a tie the earlier item in the list wins.
        if (holds && (!found || item.severity < found->severity))
            found = &item;
    }
    return found;
}

}  // namespace lum
