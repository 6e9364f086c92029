#pragma once
// The paths of a project's files, relative to its root, kept in two runs of bytes (as they
// are and folded for matching, see fuzzy_match.h) so that filtering a hundred thousand of
// them walks memory in order. The list only grows; a list read again is a new list, with
// a serial of its own, so that a filter can tell an old list that grew from a new one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

class PathList {
public:
    PathList();

    void Add(std::string_view path);
    std::size_t Size() const { return m_starts.size(); }
    bool Empty() const { return m_starts.empty(); }
    std::string_view Path(std::size_t i) const { return View(m_text, i); }
    std::string_view Folded(std::size_t i) const { return View(m_folded, i); }
    std::uint64_t Serial() const { return m_serial; }

private:
    std::string_view View(const std::string& text, std::size_t i) const;

    std::string m_text;
    std::string m_folded;
    std::vector<std::uint32_t> m_starts;  // of each path in both runs; the next start ends it
    std::uint64_t m_serial;
};

}  // namespace lum
