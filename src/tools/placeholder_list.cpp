/*
 * Keeps name and value pairs and replaces each $name$ in one pass from left to right. The result
 * grows in a separate string that is moved into text only on success, so a failure midway changes
 * nothing. Inserted values are not scanned again: a '$' inside one stays literal.
 */
#include "tools/placeholder_list.h"

#include <algorithm>

namespace lum {

void PlaceholderList::DefinePlaceholder(std::string_view name, std::string_view value) {
    if (name.empty() || name.find('$') != std::string_view::npos)
        return;
    auto same = [name](const auto& pair) { return pair.first == name; };
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(), same), m_pairs.end());
    m_pairs.emplace_back(std::string(name), std::string(value));
}

const std::string* PlaceholderList::Find(std::string_view name) const {
    for (const auto& [key, value] : m_pairs)
        if (key == name)
            return &value;
    return nullptr;
}

bool PlaceholderList::ExpandPlaceholders(std::string& text, std::size_t size) const {
    // With size 0, size - 1 would wrap round to a huge limit.
    if (size == 0)
        return false;
    const std::size_t limit = size - 1;  // room for the terminating zero
    std::string result;
    result.reserve(std::min(limit, text.size()));
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find('$', pos);
        // Without another '$', open is npos and substr clamps the count to the rest of the text.
        std::string_view plain = std::string_view(text).substr(pos, open - pos);
        if (result.size() + plain.size() > limit)
            return false;
        result += plain;
        if (open == std::string::npos)
            break;
        std::size_t close = text.find('$', open + 1);
        if (close == std::string::npos)
            return false;
        // For "a$X$b", open is 1 and close is 3, so the name is "X" and scanning resumes at 4.
        if (const std::string* value = Find(std::string_view(text).substr(open + 1, close - open - 1))) {
            if (result.size() + value->size() > limit)
                return false;
            result += *value;
        }
        pos = close + 1;
    }
    text = std::move(result);
    return true;
}

}  // namespace lum
