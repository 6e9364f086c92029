#pragma once
// The tabs of the open documents, kept in the order the bar shows them: sorted by their
// text without regard to case, one tab per document. It remembers which document was
// selected before the last change of selection, so that closing a document can go back
// to the one the user came from.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lum {

class CLumDoc;

struct DocTab {
    std::string text;
    CLumDoc* doc = nullptr;

    // What the tab shows: its text, marked while the document holds unsaved changes.
    std::string Label() const;
};

enum class TabJump { kFirst, kPrevious, kNext, kLast };

class DocTabList {
public:
    // Adds doc's tab in its sorted place and selects it; false when doc has a tab already.
    bool Add(const std::string& name, CLumDoc* doc);
    // The tab of doc takes the file name of path and moves to its sorted place, selected.
    void Rename(CLumDoc* doc, const std::string& path);
    // Removes doc's tab; when it was the selected one, selects the remembered previous
    // document's tab and returns true.
    bool Remove(CLumDoc* doc);
    // Makes doc's tab the selected one; false when it has none or is selected already.
    bool Select(CLumDoc* doc);

    // The document a jump from the selected tab lands on; none without a selection.
    CLumDoc* JumpTarget(TabJump which) const;

    const std::vector<DocTab>& Tabs() const { return m_tabs; }
    std::optional<std::size_t> IndexOf(const CLumDoc* doc) const;
    std::optional<std::size_t> Selected() const { return m_selected; }
    CLumDoc* SelectedDocument() const;
    CLumDoc* PreviousDocument() const { return m_previous; }

private:
    std::size_t Insert(const std::string& text, CLumDoc* doc);
    void Erase(std::size_t index);

    std::vector<DocTab> m_tabs;
    std::optional<std::size_t> m_selected;
    CLumDoc* m_previous = nullptr;
};

// What a tab shows for path: the part after the last '/' (the whole path without one).
std::string TabText(const std::string& path);

// Case-insensitive order of tab texts (bytes compared as upper-case ANSI letters).
bool TabTextLess(const std::string& a, const std::string& b);

}  // namespace lum
