#pragma once
// The fixed 16-colour palette behind the colour buttons. A colour setting is stored as the
// id of the button the user pressed, never as a colour: ids 1069..1084 are the text-colour
// row and 1085..1100 the background row, both showing the same 16 colours.

#include <cstdint>

namespace lum {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

inline constexpr int kFirstColorButton = 1069;
inline constexpr int kLastColorButton = 1100;
inline constexpr int kPaletteSize = 16;

// The colour of a button id; any id outside 1069..1100 gives black.
Rgb PaletteColor(int buttonId);

}  // namespace lum
