#pragma once
// The pictures of the commands: the user's icon theme's where it has one, else the theme the
// program depends on (set as Qt's fallback theme), else a picture the program ships in that
// theme's style for the commands no theme draws. A small letter picture is the last resort
// of a system with no icon theme at all.

#include <QIcon>

namespace lum {

// Makes the program's theme Qt's fallback: the user's theme is asked first. Called once
// before the first window is built.
void UseIconTheme();

// Where a command's picture comes from.
enum class CommandIconSource { Theme, Shipped, Letters, None };
CommandIconSource IconSourceOf(int id);

// The icon of a command; commands without a picture get an empty icon.
QIcon CommandIcon(int id);
// The program's own letter picture for a toolbar command, used where no theme is installed.
QIcon FallbackCommandIcon(int id);
// The program's icon: windows, the About box and the splash.
QIcon ProgramIcon();

// Copies the program's icon below dataHome/icons/hicolor (the SVG and every picture size),
// so that the user's desktop entry finds its "lum". Files that say the same already stay.
// False when something could not be written.
bool InstallUserIcons(const QString& dataHome);

// The icon theme the program depends on.
inline constexpr const char* kFallbackIconTheme = "breeze";

}  // namespace lum
