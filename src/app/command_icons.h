#pragma once
// The pictures of the toolbar commands: the icon theme's where it has one, else a small
// picture of the program's own showing the command's short name.

#include <QIcon>

namespace lum {

// The icon of a toolbar command; commands without a toolbar button get an empty icon.
QIcon CommandIcon(int id);
// The program's own picture for a command, used where the theme has none.
QIcon FallbackCommandIcon(int id);
// The program's icon: windows, the About box and the splash.
QIcon ProgramIcon();

}  // namespace lum
