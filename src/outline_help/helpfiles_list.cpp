/*
 * Keeps the extension list of the option page as plain "EXT=files" strings and edits them in
 * memory. Load fills the list from the profile or the defaults, the editing methods find an entry
 * by its key and rewrite its value, and Store puts the whole list back. The text before the first
 * "=" is the key and the rest is the value, and the free functions split, shorten and extend such
 * a value. Positions within a value are those of HelpFileItems throughout.
 */
#include "outline_help/helpfiles_list.h"

#include "settings/ascii_case.h"

#include "outline_help/help_lookup.h"

namespace lum {
namespace {

// The view points into entry. An entry without "=" is all key, since substr then runs to the end.
std::string_view KeyOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Bytes outside a to z, such as those of UTF-8 letters, stay as they are.
std::string UpperAscii(std::string_view s) {
    std::string upper(s);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

// Empty names are kept, unlike in SplitHelpFiles: "a;;b" gives "a", "" and "b", and "a;" gives "a"
// and "". An index on the page therefore matches the stored text exactly.
std::vector<std::string> HelpFileItems(std::string_view value) {
    std::vector<std::string> items;
    if (value.empty())
        return items;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = value.find(';', start);
        items.emplace_back(value.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return items;
        start = end + 1;
    }
}

// Splits, drops one name and joins again: "a;b;c" without index 1 becomes "a;c", and a lone name
// leaves "".
std::string RemoveHelpFileAt(std::string_view value, std::size_t index) {
    std::vector<std::string> items = HelpFileItems(value);
    if (index >= items.size())
        return std::string(value);
    items.erase(items.begin() + static_cast<long>(index));
    std::string rest;
    for (std::size_t i = 0; i < items.size(); ++i)
        rest += (i ? ";" : "") + items[i];
    return rest;
}

std::string AppendHelpFile(std::string_view value, std::string_view file) {
    std::string result(value);
    if (!result.empty())
        result += ';';
    result += file;
    return result;
}

void HelpfilesList::Load(const Profile& profile) {
    m_entries.clear();
    // Without a section of the user's own, the page shows the sources F1 uses then, so that
    // adding one help file does not silently take the manual pages away from the others.
    if (!profile.HasSection(kHelpSection)) {
        for (const DefaultHelpSources& entry : kDefaultHelpSources)
            m_entries.push_back(std::string(entry.extension) + "=" + entry.sources);
        return;
    }
    for (const std::string& key : profile.KeyNames(kHelpSection))
        m_entries.push_back(key + "=" + profile.GetString(kHelpSection, key));
}

// Call this only after Load. The list replaces everything in the section, so storing an emptied
// list would delete the user's keys and write none. Defaults that Load put in are written out like
// any other entry.
bool HelpfilesList::Store(Profile& profile) {
    Profile::Batch batch(profile);
    // Old keys go first, or an extension no longer in the list would survive in the profile.
    for (const std::string& key : profile.KeyNames(kHelpSection))
        profile.DeleteKey(kHelpSection, key);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        profile.WriteString(kHelpSection, KeyOf(m_entries[i]), ValueOf(i));
    m_entries.clear();
    return batch.Ok();
}

std::vector<std::string> HelpfilesList::Extensions() const {
    std::vector<std::string> extensions;
    for (const std::string& entry : m_entries)
        extensions.emplace_back(KeyOf(entry));
    return extensions;
}

std::vector<std::string> HelpfilesList::FilesOf(std::string_view extension) const {
    std::optional<std::size_t> entry = Find(extension);
    return entry ? HelpFileItems(ValueOf(*entry)) : std::vector<std::string>{};
}

std::string HelpfilesList::AddExtension(std::string_view extension, std::string_view file) {
    // An "=" would move the point where KeyOf and ValueOf split the entry.
    if (extension.empty() || extension.find_first_of("=\r\n") != std::string_view::npos)
        return {};
    std::string upper = UpperAscii(extension);
    if (std::optional<std::size_t> entry = Find(upper)) {
        SetValue(*entry, AppendHelpFile(ValueOf(*entry), file));
        // The listed spelling is returned, so "cpp" added to an entry "cpp=a.hlp" gives "cpp", not
        // "CPP".
        return std::string(KeyOf(m_entries[*entry]));
    }
    m_entries.push_back(upper + "=" + std::string(file));
    return upper;
}

bool HelpfilesList::AddFile(std::string_view extension, std::string_view file) {
    std::optional<std::size_t> entry = Find(extension);
    if (entry)
        SetValue(*entry, AppendHelpFile(ValueOf(*entry), file));
    return entry.has_value();
}

bool HelpfilesList::RemoveFile(std::string_view extension, std::size_t index) {
    std::optional<std::size_t> entry = Find(extension);
    // RemoveHelpFileAt leaves the value unchanged for a bad index, so the range is checked here to
    // be able to report false. Removing the last name keeps the entry as "EXT=", for which
    // HelpFilesFor uses the "*" files once it is stored.
    if (!entry || index >= HelpFileItems(ValueOf(*entry)).size())
        return false;
    SetValue(*entry, RemoveHelpFileAt(ValueOf(*entry), index));
    return true;
}

// With two keys that differ only in letter case, the first one wins.
std::optional<std::size_t> HelpfilesList::Find(std::string_view extension) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (SameAsciiName(KeyOf(m_entries[i]), extension))
            return i;
    return std::nullopt;
}

// The index must be valid, as from Find. Only the first "=" splits, so "C=a=b" has the value
// "a=b".
std::string HelpfilesList::ValueOf(std::size_t entry) const {
    const std::string& text = m_entries[entry];
    std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

void HelpfilesList::SetValue(std::size_t entry, std::string_view value) {
    // KeyOf views the very string being replaced; the new text is built completely before it is
    // assigned.
    m_entries[entry] = std::string(KeyOf(m_entries[entry])) + "=" + std::string(value);
}

}  // namespace lum
