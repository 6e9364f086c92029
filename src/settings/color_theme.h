#pragma once
// The colour theme: [Options] Theme names "Light" (the classic colours), "Dark" (a dark set
// of every colour pair, kept in [Dark Colors]) or "System", which takes Dark when the
// desktop's palette is dark. Both sets live in the application settings; the one in use is
// m_colors, so that everything that paints reads one set.

#include <array>
#include <string_view>

#include "settings/app_settings.h"

namespace lum {

enum class ThemeChoice { Light, Dark, System };

struct ThemeChoiceName {
    ThemeChoice choice;
    std::string_view name;
};

inline constexpr std::array<ThemeChoiceName, 3> kThemeChoices = {{
    {ThemeChoice::Light, "Light"},
    {ThemeChoice::Dark, "Dark"},
    {ThemeChoice::System, "System"},
}};

// The choice a profile value names, without regard to case; anything else is System.
ThemeChoice ParseThemeChoice(std::string_view text);
std::string_view NameOf(ThemeChoice choice);

ColorTheme ResolveTheme(ThemeChoice choice, bool desktopIsDark);

// Makes theme's set the one in use (m_colors); the other set is kept as it was.
void UseColorTheme(CLumAppSettings& app, ColorTheme theme);

}  // namespace lum
