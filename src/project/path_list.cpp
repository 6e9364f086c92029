/*
 * Appends each path to both runs byte for byte, so that one start offset serves both, and numbers
 * each list that starts empty with a serial of its own.
 */
#include "project/path_list.h"

#include <atomic>

#include "base/lum_assert.h"
#include "project/fuzzy_match.h"

namespace lum {
namespace {

// Starts at 1 because PathFilter takes 0 for no list.
std::atomic<std::uint64_t> g_nextSerial{1};

}  // namespace

PathList::PathList() : m_serial(g_nextSerial++) {}

void PathList::Add(std::string_view path) {
    m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_text.append(path);
    for (char c : path)
        m_folded.push_back(FoldAscii(c));
}

std::string_view PathList::View(const std::string& text, std::size_t i) const {
    LUM_ASSERT(i < m_starts.size());
    const std::size_t start = m_starts[i];
    const std::size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] : text.size();
    return std::string_view(text).substr(start, end - start);
}

}  // namespace lum
