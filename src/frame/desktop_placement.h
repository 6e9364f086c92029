#pragma once
// The text form of a window's placement in the profile and what restoring it means.
//
// A placement is "%04d %04d %04d %04d %04d %04d": left, top, right and bottom of the
// window's normal (restored) rectangle, 1 if it is minimised, and 1 if it is maximised
// or, when minimised, will be restored maximised. Each number starts at a fixed offset
// (0, 5, 10, 15, 20, 25), which holds only while the coordinates stay within -999..9999.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lum {

inline constexpr std::size_t kPlacementLength = 29;
inline constexpr int kMinPlacementCoordinate = -999;
inline constexpr int kMaxPlacementCoordinate = 9999;

// How a restored window is shown (the platform's show-command numbers).
enum class ShowCommand : int { Normal = 1, Maximized = 3, MinimizedNoActivate = 7 };

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool minimized = false;
    bool maximized = false;  // maximised, or restoring to maximised from minimised

    bool operator==(const WindowPlacement&) const = default;
};

// Which windows read a placement: a document window takes only a text of exactly 29
// characters, the main window any text of at least 29.
enum class PlacementOwner { DocumentWindow, MainWindow };

// Always kPlacementLength characters: coordinates outside -999..9999 are brought to the
// nearest bound so that the fixed offsets hold.
std::string FormatPlacement(const WindowPlacement& placement);
// Reads the six numbers at their offsets (a leading sign and the digits after it);
// nullopt when the text's length does not suit owner.
std::optional<WindowPlacement> ParsePlacement(std::string_view text, PlacementOwner owner);

struct PlacementPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PlacementPoint&) const = default;
};

// How a window is shown when a placement is applied to it.
struct PlacementShow {
    ShowCommand showCommand = ShowCommand::Normal;
    bool restoreToMaximized = false;
    PlacementPoint minimizedPosition;
    PlacementPoint maximizedPosition;  // minus the window border, so the border is off-screen
};

PlacementShow ShowForPlacement(const WindowPlacement& placement, int borderWidth, int borderHeight);

}  // namespace lum
