/*
 * Works out whether the frame should look dark or light and gives the application a palette to
 * match. ApplyColorTheme resolves the stored choice against the desktop's palette, has the theme's
 * colour set put in use, then sets one of three palettes: the desktop's, the dark one built here
 * or the style's standard one. DesktopPalette has to be called before the first theme is applied,
 * because it keeps whatever palette it finds then.
 */
#include "display/theme_palette.h"

#include <QApplication>
#include <QStyle>

#include "settings/color_theme.h"

namespace lum {

bool IsDarkPalette(const QPalette& palette) {
    // Equal lightness counts as light. DarkFramePalette gives about 46 for the window against 220
    // for the text, so it is dark.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QPalette DarkFramePalette() {
    QPalette palette;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 30);
    const QColor text(220, 220, 220);
    const QColor disabled(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(70, 70, 74));
    palette.setColor(QPalette::Midlight, QColor(60, 60, 64));
    palette.setColor(QPalette::Mid, QColor(40, 40, 42));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(38, 79, 120));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(86, 156, 214));
    // setColor without a group writes all groups, so the disabled greys must come after the calls
    // above or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

const QPalette& DesktopPalette() {
    static const QPalette desktop = QApplication::palette();
    return desktop;
}

ColorTheme ApplyColorTheme(const QPalette& desktop) {
    const ThemeChoice choice = ParseThemeChoice(g_appSettings.m_theme);
    // Measured on the palette passed in, since an earlier call may have replaced the application's
    // own. A light theme on a dark desktop compares false with true below and ends at the standard
    // palette.
    const bool desktopIsDark = IsDarkPalette(desktop);
    const ColorTheme theme = ResolveTheme(choice, desktopIsDark);
    UseColorTheme(g_appSettings, theme);
    // The frame keeps the desktop's palette where it already fits the theme.
    if ((theme == ColorTheme::Dark) == desktopIsDark)
        QApplication::setPalette(desktop);
    else if (theme == ColorTheme::Dark)
        QApplication::setPalette(DarkFramePalette());
    else
        QApplication::setPalette(QApplication::style()->standardPalette());
    return theme;
}

}  // namespace lum
