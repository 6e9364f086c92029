#pragma once
// The working list of the Helpfiles option page: one "EXT=files" string per extension,
// read from section [Help] when the page becomes active and written back when it is left.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile.h"

namespace lum {

inline constexpr const char* kSelectExtensionFirstMessage =
    "You must first enter/select an extension you want to add helpfiles for.";
inline constexpr const char* kNoManSectionsMessage =
    "Manual sections are names such as 3, 2 or 3p, separated by commas.";

// The names of a help-file value in order, as the page lists them (split at every ";").
std::vector<std::string> HelpFileItems(std::string_view value);
// value without its index-th name and one ";" next to it: the one before it, or for the
// first name the one after it. value itself when there is no such name.
std::string RemoveHelpFileAt(std::string_view value, std::size_t index);
// value with file appended, after a ";" when value is not empty.
std::string AppendHelpFile(std::string_view value, std::string_view file);

class HelpfilesList {
public:
    // Becoming active: one entry per key of [Help], in file order; without a [Help]
    // section, the default sources.
    void Load(const Profile& profile);
    // Leaving the page: the keys of [Help] are replaced by the entries, and the list is
    // emptied. Returns whether the profile was written.
    bool Store(Profile& profile);
    // Cancel of the sheet.
    void Clear() { m_entries.clear(); }

    const std::vector<std::string>& Entries() const { return m_entries; }
    std::vector<std::string> Extensions() const;
    std::vector<std::string> FilesOf(std::string_view extension) const;

    // "New extension...": the extension upper-cased, with file as its first help file;
    // an extension already listed gets file appended instead. Returns the extension as
    // listed, or "" when it cannot be a profile key (empty, "=" or a line break in it).
    std::string AddExtension(std::string_view extension, std::string_view file);
    // "Add helpfile..." for a listed extension; false when it is not listed.
    bool AddFile(std::string_view extension, std::string_view file);
    // "Delete helpfile".
    bool RemoveFile(std::string_view extension, std::size_t index);

private:
    // The entry whose whole text before "=" is extension (letter case aside).
    std::optional<std::size_t> Find(std::string_view extension) const;
    std::string ValueOf(std::size_t entry) const;
    void SetValue(std::size_t entry, std::string_view value);

    std::vector<std::string> m_entries;
};

}  // namespace lum
