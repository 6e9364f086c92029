/*
 * Cuts the text at each separator byte and copies the non-empty pieces out, so the results outlive
 * the text.
 */
#include "platform/split_list.h"

namespace lum {

std::vector<std::string> SplitList(std::string_view text, std::string_view separators, bool trimBlanks) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = text.substr(start, end - start);
        if (trimBlanks) {
            std::size_t first = item.find_first_not_of(" \t");
            item = first == std::string_view::npos ? std::string_view() : item.substr(first);
            // For an empty item find_last_not_of gives npos, and npos + 1 wraps to 0, so the item
            // stays empty.
            item = item.substr(0, item.find_last_not_of(" \t") + 1);
        }
        if (!item.empty())
            items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

}  // namespace lum
