#pragma once
// The expander core: names written between two '$' characters are replaced by the values
// defined for them. Tool command lines and print headers each build a list, expand one
// text and clear the list again.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lum {

// The capacity of every expansion buffer, terminating zero included: an expanded text
// holds at most kExpandBufferSize - 1 bytes.
inline constexpr std::size_t kExpandBufferSize = 4096;

class PlaceholderList {
public:
    // Replaces an existing pair of exactly that name and appends the new one at the end.
    // An empty name, or one holding '$', could never be written as a placeholder and is
    // ignored. The value may be empty.
    void DefinePlaceholder(std::string_view name, std::string_view value);

    // Rewrites text in place; size is the capacity of the buffer that holds it, its
    // terminating zero included. Names compare byte for byte; an unknown or empty name
    // expands to nothing. Fails, leaving text exactly as given, when a '$' is never
    // closed or when the result would need more than size - 1 bytes.
    bool ExpandPlaceholders(std::string& text, std::size_t size) const;

    void ClearPlaceholders() { m_pairs.clear(); }

    // The value defined for name, or nullptr.
    const std::string* Find(std::string_view name) const;
    std::size_t Count() const { return m_pairs.size(); }
    // The pairs in definition order.
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return m_pairs; }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

}  // namespace lum
