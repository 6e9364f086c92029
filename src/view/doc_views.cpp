/*
 * Keeps one map from documents to lists of plain view pointers, owning neither. Add creates a
 * document's entry with its first view, and Remove drops the entry with its last. UpdateAllViews
 * passes a change on to the listed views, skipping the sender.
 */
#include "view/doc_views.h"

#include <algorithm>
#include <map>

#include "view/lum_view.h"

namespace lum {
namespace {

std::map<const CLumDoc*, std::vector<CLumView*>>& Registry() {
    static std::map<const CLumDoc*, std::vector<CLumView*>> registry;
    return registry;
}

}  // namespace

// Gives the live list, not a copy, or a shared empty one for an unregistered document; removing
// the last view destroys the list referred to.
const std::vector<CLumView*>& DocViews::ViewsOf(const CLumDoc* doc) {
    static const std::vector<CLumView*> none;
    auto it = Registry().find(doc);
    return it == Registry().end() ? none : it->second;
}

std::vector<CLumView*> DocViews::AllViews() {
    std::vector<CLumView*> all;
    for (const auto& [doc, views] : Registry())
        all.insert(all.end(), views.begin(), views.end());
    return all;
}

void DocViews::UpdateAllViews(CLumDoc& doc, CLumView* sender, int hint, const TextChange* edit) {
    // A copy: a view may be closed by what it is told.
    std::vector<CLumView*> views = ViewsOf(&doc);
    for (CLumView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, edit);
}

void DocViews::Add(const CLumDoc* doc, CLumView* view) { Registry()[doc].push_back(view); }

void DocViews::Remove(const CLumDoc* doc, CLumView* view) {
    auto it = Registry().find(doc);
    if (it == Registry().end())
        return;
    std::erase(it->second, view);
    if (it->second.empty())
        Registry().erase(it);
}

}  // namespace lum
