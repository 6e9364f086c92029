/*
 * Moves a short list of paths between memory and numbered keys of one profile section. Load fills
 * the list, Add and Remove change it in memory only, and Save writes or deletes every slot inside
 * one Batch, so the file is replaced once.
 */
#include "settings/recent_files.h"

#include <algorithm>

#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Load(const Profile& profile) {
    m_entries.clear();
    for (int i = 0; i < kSize; ++i) {
        std::string path = profile.GetString(kSection, KeyOf(i));
        // Skipping empty and repeated paths closes gaps: the values a, nothing, a, b load as a, b.
        if (!path.empty() && std::ranges::find(m_entries, path) == m_entries.end())
            m_entries.push_back(std::move(path));
    }
}

void RecentFileList::Save(Profile& profile) const {
    Profile::Batch batch(profile);
    for (int i = 0; i < kSize; ++i) {
        if (i < static_cast<int>(m_entries.size()))
            profile.WriteString(kSection, KeyOf(i), m_entries[i]);
        else
            profile.DeleteKey(kSection, KeyOf(i));
    }
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty())
        return;
    // Erasing first turns adding a known path into a move to the top.
    std::erase(m_entries, path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > kSize)
        m_entries.resize(kSize);
}

// An index outside the list is ignored.
void RecentFileList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
}

std::string RecentFileList::MenuText(int index, const std::string& path) {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : path) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

}  // namespace lum
