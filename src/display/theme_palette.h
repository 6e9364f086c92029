#pragma once
// The colour theme on screen: which set of colours the text areas paint with, and the
// palette of the frame (menus, bars, dialogs) to match it. The desktop's own palette is
// the one the program was started with; "System" keeps it and takes the dark colours
// when it is dark.

#include <QPalette>

#include "settings/app_settings.h"

namespace lum {

// Dark when the windows' background is darker than their text.
bool IsDarkPalette(const QPalette& palette);
// The frame's palette of the Dark theme.
QPalette DarkFramePalette();

// The application's palette as it was at the first call: the desktop's, before the theme
// changed it.
const QPalette& DesktopPalette();

// Resolves g_appSettings.m_theme against desktop, puts the theme's colour set in use and
// gives the application the matching palette. Gives the theme in use.
ColorTheme ApplyColorTheme(const QPalette& desktop);

}  // namespace lum
