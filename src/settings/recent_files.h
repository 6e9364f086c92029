#pragma once
// The recent-file list of the File menu: four paths, the most recent first, kept in
// [Recent File List] File1 .. File4.

#include <string>
#include <vector>

namespace lum {

class Profile;

class RecentFileList {
public:
    static constexpr int kSize = 4;

    void Load(const Profile& profile);
    // Writes the entries as File1 .. and deletes the keys of the missing ones.
    void Save(Profile& profile) const;

    // Puts path at the top; an equal entry further down goes, the oldest falls off.
    void Add(const std::string& path);
    void Remove(int index);

    const std::vector<std::string>& Entries() const { return m_entries; }

    // "&1 PATH" for entry index, with every "&" of the path doubled so that it shows.
    static std::string MenuText(int index, const std::string& path);

private:
    std::vector<std::string> m_entries;
};

}  // namespace lum
