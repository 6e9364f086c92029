#pragma once
// The places of files opened lately, so that a file opened again (from the recent files,
// the file-open window or the command line) comes back where it was left. One file,
// "places" in the state folder, a line per file, the most recent first: the place
// (text/view_place.h), a tab, the path. It keeps at most kMostPlaces files; older ones
// fall off. A line that does not read is skipped, so that a damaged file loses only it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/view_place.h"

namespace lum {

class RecentPlaces {
public:
    static constexpr std::size_t kMostPlaces = 200;

    // The store in the state folder; with an empty path it keeps nothing on disk.
    static std::string DefaultPath();
    explicit RecentPlaces(std::string path) : m_path(std::move(path)) {}

    // Reads the file again; a missing file is an empty store.
    void Load();
    std::optional<ViewPlace> Find(const std::string& path) const;
    // Puts path's place first and writes the file; a path holding a line feed or a tab
    // is not kept. False when the file could not be written.
    bool Remember(const std::string& path, const ViewPlace& place);

    struct Entry {
        std::string path;
        ViewPlace place;
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    bool Save() const;

    std::string m_path;
    std::vector<Entry> m_entries;
};

}  // namespace lum
