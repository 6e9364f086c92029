#include "text/gutter_marks.h"

#include <algorithm>

namespace lum {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

}  // namespace

void GutterMarks::AddSource(IGutterMarkSource& source) { AddOnce(m_sources, source); }

void GutterMarks::RemoveSource(IGutterMarkSource& source) { std::erase(m_sources, &source); }

void GutterMarks::AddWatcher(IGutterMarksWatcher& watcher) { AddOnce(m_watchers, watcher); }

void GutterMarks::RemoveWatcher(IGutterMarksWatcher& watcher) { std::erase(m_watchers, &watcher); }

void GutterMarks::MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const {
    out.clear();
    if (last < first)
        return;
    for (const IGutterMarkSource* source : m_sources)
        source->MarksOfLines(first, last, out);
    // A source may answer more than it was asked; the gutter draws only what it asked for.
    std::erase_if(out, [first, last](const GutterMark& mark) { return mark.line < first || mark.line > last; });
    std::stable_sort(out.begin(), out.end(), [](const GutterMark& a, const GutterMark& b) {
        return a.line != b.line ? a.line < b.line : a.kind < b.kind;
    });
}

void GutterMarks::Changed(std::int32_t first, std::int32_t last) const {
    if (last < first)
        return;
    // A copy: a watcher may go while it is told.
    const std::vector<IGutterMarksWatcher*> watchers = m_watchers;
    for (IGutterMarksWatcher* watcher : watchers)
        watcher->OnGutterMarksChanged(first, last);
}

}  // namespace lum
