/*
 * Keeps a list of file paths with the place last seen in each, newest first, and mirrors it in a
 * text file. Load fills the list from disk; Remember puts an entry in front and has Save write the
 * whole list again. Load therefore has to run before the first Remember, or the entries on disk
 * are lost.
 */
#include "text/recent_places.h"

#include <algorithm>
#include <string_view>

#include "platform/disk_file.h"
#include "platform/safe_save.h"
#include "text/untitled_copies.h"

namespace lum {

std::string RecentPlaces::DefaultPath() {
    const std::string folder = StateFolder();
    return folder.empty() ? std::string() : folder + "/places";
}

void RecentPlaces::Load() {
    m_entries.clear();
    std::string bytes;
    if (m_path.empty() || ReadRegularFile(m_path, bytes) != FileError::None)
        return;
    std::string_view rest = bytes;
    while (!rest.empty() && m_entries.size() < kMostPlaces) {
        const std::size_t lineFeed = rest.find('\n');
        const std::string_view line = rest.substr(0, lineFeed);
        // A last line with no line feed is taken whole and ends the loop.
        rest.remove_prefix(lineFeed == std::string_view::npos ? rest.size() : lineFeed + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 == line.size())
            continue;
        const std::optional<ViewPlace> place = ParsePlace(line.substr(0, tab));
        const std::string path(line.substr(tab + 1));
        // The first line of a path wins, as it is the more recent one.
        if (place && !Find(path))
            m_entries.push_back({path, *place});
    }
}

std::optional<ViewPlace> RecentPlaces::Find(const std::string& path) const {
    const auto it = std::ranges::find(m_entries, path, &Entry::path);
    return it == m_entries.end() ? std::nullopt : std::optional<ViewPlace>(it->place);
}

bool RecentPlaces::Remember(const std::string& path, const ViewPlace& place) {
    // Skipping such a path still gives true, because false stands for a failed write alone.
    if (path.empty() || path.find_first_of("\n\t") != std::string::npos)
        return true;
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.path == path; });
    m_entries.insert(m_entries.begin(), {path, place});
    if (m_entries.size() > kMostPlaces)
        m_entries.resize(kMostPlaces);
    return Save();
}

bool RecentPlaces::Save() const {
    if (m_path.empty())
        return true;
    std::string bytes;
    for (const Entry& entry : m_entries)
        bytes += FormatPlace(entry.place) + '\t' + entry.path + '\n';
    if (m_path == DefaultPath())
        MadeStateFolder();
    return SaveBytesSafely(m_path, bytes, 0600) == FileError::None;
}

}  // namespace lum
