#include "frame/doc_tab_list.h"

#include <algorithm>
#include <cctype>

#include "text/lum_doc.h"
#include "text/modified_mark.h"

namespace lum {

std::string DocTab::Label() const { return WithModifiedMark(text, doc != nullptr && doc->IsModified()); }

std::string TabText(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool TabTextLess(const std::string& a, const std::string& b) {
    return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

std::optional<std::size_t> DocTabList::IndexOf(const CLumDoc* doc) const {
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].doc == doc)
            return i;
    }
    return std::nullopt;
}

CLumDoc* DocTabList::SelectedDocument() const { return m_selected ? m_tabs[*m_selected].doc : nullptr; }

// A new text goes after the texts that sort equal to it, as a sorted list box puts it.
std::size_t DocTabList::Insert(const std::string& text, CLumDoc* doc) {
    auto at = std::ranges::upper_bound(m_tabs, text, TabTextLess, &DocTab::text);
    const auto index = static_cast<std::size_t>(at - m_tabs.begin());
    if (m_selected && *m_selected >= index)
        ++*m_selected;
    m_tabs.insert(at, DocTab{text, doc});
    return index;
}

void DocTabList::Erase(std::size_t index) {
    m_tabs.erase(m_tabs.begin() + static_cast<std::ptrdiff_t>(index));
    if (!m_selected)
        return;
    if (*m_selected == index)
        m_selected.reset();
    else if (*m_selected > index)
        --*m_selected;
}

// A new tab is selected like any other, so that closing a document that was just opened
// goes back to the one the user was in.
bool DocTabList::Add(const std::string& name, CLumDoc* doc) {
    if (IndexOf(doc))
        return false;
    m_previous = SelectedDocument();
    m_selected = Insert(name, doc);
    return true;
}

void DocTabList::Rename(CLumDoc* doc, const std::string& path) {
    if (auto index = IndexOf(doc))
        Erase(*index);
    m_selected = Insert(TabText(path), doc);
}

// Only closing the selected document goes back: closing another one leaves the selection
// on the document the user is working in.
bool DocTabList::Remove(CLumDoc* doc) {
    const std::optional<std::size_t> index = IndexOf(doc);
    if (m_previous == doc)
        m_previous = nullptr;
    if (!index)
        return false;
    const bool wasSelected = index == m_selected;
    Erase(*index);
    return wasSelected && m_previous && Select(m_previous);
}

bool DocTabList::Select(CLumDoc* doc) {
    const std::optional<std::size_t> index = IndexOf(doc);
    if (!index || index == m_selected)
        return false;
    m_previous = SelectedDocument();
    m_selected = index;
    return true;
}

CLumDoc* DocTabList::JumpTarget(TabJump which) const {
    if (!m_selected || m_tabs.empty())
        return nullptr;
    const std::size_t s = *m_selected;
    const std::size_t last = m_tabs.size() - 1;
    std::size_t target = s;
    switch (which) {
    case TabJump::kFirst: target = 0; break;
    case TabJump::kPrevious: target = s == 0 ? s : s - 1; break;
    case TabJump::kNext: target = s == last ? s : s + 1; break;
    case TabJump::kLast: target = last; break;
    }
    return m_tabs[target].doc;
}

}  // namespace lum
