#include "settings/palette.h"

#include <array>

namespace lum {
namespace {

constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0, 0, 0},        // black
    {255, 255, 255},  // white
    {255, 0, 0},      // red
    {0, 255, 0},      // green
    {0, 0, 255},      // blue
    {255, 255, 0},    // yellow
    {255, 0, 255},    // magenta
    {0, 255, 255},    // cyan
    {128, 128, 128},  // grey
    {192, 192, 192},  // light grey
    {128, 0, 0},      // dark red
    {0, 128, 0},      // dark green
    {0, 0, 128},      // dark blue
    {128, 128, 0},    // olive
    {128, 0, 128},    // purple
    {0, 128, 128},    // teal
}};

}  // namespace

Rgb PaletteColor(int buttonId) {
    if (buttonId < kFirstColorButton || buttonId > kLastColorButton)
        return kPalette[0];
    return kPalette[static_cast<std::size_t>((buttonId - kFirstColorButton) % kPaletteSize)];
}

}  // namespace lum
