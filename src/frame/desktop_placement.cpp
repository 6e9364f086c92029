/*
 * Turns a window's placement into fixed-column profile text and back, and works out how a window
 * restored from it is shown. Writing clamps the coordinates so that reading can cut the text at
 * fixed offsets instead of splitting it at spaces.
 */
#include "frame/desktop_placement.h"

#include <algorithm>
#include <cstdio>

namespace lum {
namespace {

constexpr std::size_t kFieldOffsets[6] = {0, 5, 10, 15, 20, 25};

int ClampCoordinate(int value) { return std::clamp(value, kMinPlacementCoordinate, kMaxPlacementCoordinate); }

// A leading sign and the digits after it, as the profile reads integers; no digits read
// as 0, values beyond the int range saturate.
int ReadNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    // The cap at every step keeps value * 10 within a long long however many digits follow. It is
    // 2^31, one above the largest int, so that "-2147483648" still reads exactly.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 31);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

}  // namespace

std::string FormatPlacement(const WindowPlacement& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d %04d %04d", ClampCoordinate(p.left), ClampCoordinate(p.top),
                  ClampCoordinate(p.right), ClampCoordinate(p.bottom), p.minimized ? 1 : 0, p.maximized ? 1 : 0);
    return text;
}

std::optional<WindowPlacement> ParsePlacement(std::string_view text, PlacementOwner owner) {
    bool fits =
        owner == PlacementOwner::DocumentWindow ? text.size() == kPlacementLength : text.size() >= kPlacementLength;
    if (!fits)
        return std::nullopt;
    int numbers[6];
    // The length check above keeps offset 25 inside the text, where substr would otherwise throw.
    // Each piece runs to the text's end; ReadNumber stops at the space after its digits.
    for (std::size_t i = 0; i < 6; ++i)
        numbers[i] = ReadNumber(text.substr(kFieldOffsets[i]));
    return WindowPlacement{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4] != 0, numbers[5] != 0};
}

PlacementShow ShowForPlacement(const WindowPlacement& placement, int borderWidth, int borderHeight) {
    PlacementShow show;
    // Tested first because both flags may be set: the maximised one then survives only in
    // restoreToMaximized.
    if (placement.minimized) {
        show.showCommand = ShowCommand::MinimizedNoActivate;
        show.restoreToMaximized = placement.maximized;
    } else if (placement.maximized) {
        show.showCommand = ShowCommand::Maximized;
        show.restoreToMaximized = true;
    }
    show.maximizedPosition = {-borderWidth, -borderHeight};
    return show;
}

}  // namespace lum
