/*
 * Turns the profile's theme text into a choice, the choice into one of two colour sets, and swaps
 * that set into use.
 */
#include "settings/color_theme.h"

#include <utility>

#include "settings/ascii_case.h"

namespace lum {

ThemeChoice ParseThemeChoice(std::string_view text) {
    for (const ThemeChoiceName& entry : kThemeChoices)
        if (SameAsciiName(entry.name, text))
            return entry.choice;
    return ThemeChoice::System;
}

std::string_view NameOf(ThemeChoice choice) {
    for (const ThemeChoiceName& entry : kThemeChoices)
        if (entry.choice == choice)
            return entry.name;
    return "System";
}

ColorTheme ResolveTheme(ThemeChoice choice, bool desktopIsDark) {
    if (choice == ThemeChoice::System)
        return desktopIsDark ? ColorTheme::Dark : ColorTheme::Light;
    return choice == ThemeChoice::Dark ? ColorTheme::Dark : ColorTheme::Light;
}

void UseColorTheme(CLumAppSettings& app, ColorTheme theme) {
    // Without this return, a second call for the same theme would swap the other set back in under
    // this theme's name.
    if (app.m_colorTheme == theme)
        return;
    std::swap(app.m_colors, app.m_otherColors);
    app.m_colorTheme = theme;
}

}  // namespace lum
