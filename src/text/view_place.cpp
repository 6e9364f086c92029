/*
 * Writes a ViewPlace as text and reads it back. Reading eats the text from the front: each helper
 * strips what it recognises and leaves the text untouched when it fails, so the order of calls in
 * ParsePlace is the grammar and must match what FormatPlace writes.
 */
#include "text/view_place.h"

#include <charconv>

namespace lum {
namespace {

// A decimal number from 1 up at the front of text, which loses it.
std::optional<std::int32_t> TakeNumber(std::string_view& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading blank or '+', but does take '-', so the sign is caught by value
    // < 1.
    if (error != std::errc() || end == text.data() || value < 1)
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string FormatPlace(const ViewPlace& place) {
    std::string text =
        std::to_string(place.caretLine) + ' ' + std::to_string(place.caretColumn) + ' ' + std::to_string(place.topLine);
    // Without bookmarks no blank is written, since ParsePlace refuses a trailing one.
    for (std::size_t i = 0; i < place.bookmarkLines.size(); ++i)
        text += (i == 0 ? ' ' : ',') + std::to_string(place.bookmarkLines[i]);
    return text;
}

std::optional<ViewPlace> ParsePlace(std::string_view text) {
    ViewPlace place;
    std::int32_t* fields[] = {&place.caretLine, &place.caretColumn, &place.topLine};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0 && !TakeChar(text, ' '))
            return std::nullopt;
        const std::optional<std::int32_t> number = TakeNumber(text);
        if (!number)
            return std::nullopt;
        *fields[i] = *number;
    }
    if (text.empty())
        return place;
    if (!TakeChar(text, ' '))
        return std::nullopt;
    do {
        const std::optional<std::int32_t> line = TakeNumber(text);
        // A 65th bookmark refuses the whole text instead of shortening the list.
        if (!line || place.bookmarkLines.size() == kMostPlaceBookmarks)
            return std::nullopt;
        place.bookmarkLines.push_back(*line);
    } while (TakeChar(text, ','));
    return text.empty() ? std::optional<ViewPlace>(place) : std::nullopt;
}

}  // namespace lum
