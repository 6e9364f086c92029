#pragma once
// The views of each open document, in the order they were made. A view enters itself on
// construction and leaves on destruction; the first one is the one a document's requests
// (cmd::kGotoRequestedLine) go to.

#include <vector>

namespace lum {

class CLumDoc;
class CLumView;
struct TextChange;

class DocViews {
public:
    static const std::vector<CLumView*>& ViewsOf(const CLumDoc* doc);
    // Every view of every document.
    static std::vector<CLumView*> AllViews();
    // OnUpdate for every view of doc except sender.
    static void UpdateAllViews(CLumDoc& doc, CLumView* sender, int hint, const TextChange* edit);

    static void Add(const CLumDoc* doc, CLumView* view);
    static void Remove(const CLumDoc* doc, CLumView* view);
};

}  // namespace lum
