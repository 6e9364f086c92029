#include "outline_help/helpfiles_list.h"

#include <strings.h>

#include "outline_help/help_lookup.h"

namespace lum {
namespace {

std::string_view KeyOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string UpperAscii(std::string_view s) {
    std::string upper(s);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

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
    for (const std::string& key : profile.KeyNames(kHelpSection))
        m_entries.push_back(key + "=" + profile.GetString(kHelpSection, key));
}

bool HelpfilesList::Store(Profile& profile) {
    Profile::Batch batch(profile);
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
    long entry = Find(extension);
    return entry < 0 ? std::vector<std::string>{} : HelpFileItems(ValueOf(static_cast<std::size_t>(entry)));
}

std::string HelpfilesList::AddExtension(std::string_view extension, std::string_view file) {
    if (extension.empty() || extension.find_first_of("=\r\n") != std::string_view::npos)
        return {};
    std::string upper = UpperAscii(extension);
    if (long entry = Find(upper); entry >= 0) {
        AddFile(upper, file);
        return std::string(KeyOf(m_entries[static_cast<std::size_t>(entry)]));
    }
    m_entries.push_back(upper + "=" + std::string(file));
    return upper;
}

bool HelpfilesList::AddFile(std::string_view extension, std::string_view file) {
    long entry = Find(extension);
    if (entry < 0)
        return false;
    std::size_t i = static_cast<std::size_t>(entry);
    SetValue(i, AppendHelpFile(ValueOf(i), file));
    return true;
}

bool HelpfilesList::RemoveFile(std::string_view extension, std::size_t index) {
    long entry = Find(extension);
    if (entry < 0)
        return false;
    std::size_t i = static_cast<std::size_t>(entry);
    std::string value = ValueOf(i);
    if (index >= HelpFileItems(value).size())
        return false;
    SetValue(i, RemoveHelpFileAt(value, index));
    return true;
}

long HelpfilesList::Find(std::string_view extension) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (SameKey(KeyOf(m_entries[i]), extension))
            return static_cast<long>(i);
    return -1;
}

std::string HelpfilesList::ValueOf(std::size_t entry) const {
    const std::string& text = m_entries[entry];
    std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

void HelpfilesList::SetValue(std::size_t entry, std::string_view value) {
    m_entries[entry] = std::string(KeyOf(m_entries[entry])) + "=" + std::string(value);
}

}  // namespace lum
