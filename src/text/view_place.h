#pragma once
// Where a person was in a document: the caret's line and column, the window's top line and
// the bookmarked lines, all counted from 1 so that they mean the same after the text
// changed (a reload, another program's edit). Kept as one short text in the desktop and in
// the store of recent places: "LINE COLUMN TOP" and, when there are bookmarks, their lines
// joined by "," ("12 5 1 3,17,40").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

struct ViewPlace {
    std::int32_t caretLine = 1;
    std::int32_t caretColumn = 1;
    std::int32_t topLine = 1;
    std::vector<std::int32_t> bookmarkLines;

    bool operator==(const ViewPlace&) const = default;
};

// More bookmarks than a view holds are not read.
inline constexpr std::size_t kMostPlaceBookmarks = 64;

std::string FormatPlace(const ViewPlace& place);
// Nothing for a text that is not a place: a missing or non-positive number, a number past
// 32 bits, anything after the bookmarks.
std::optional<ViewPlace> ParsePlace(std::string_view text);

}  // namespace lum
