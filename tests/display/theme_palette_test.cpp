// The theme on screen: System follows a dark desktop palette, the text colours and the
// frame's palette change together, and a desktop that fits the theme keeps its palette.

#include "display/theme_palette.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "settings/settings_keys.h"

namespace lum {
namespace {

// Sets only the window colour and its text colour, far apart in brightness; the other roles keep
// Qt's defaults.
QPalette DesktopOf(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(20, 20, 20) : QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(10, 10, 10));
    return palette;
}

// The application palette and g_appSettings are shared by the whole process, so each test puts the
// palette back and resets the settings; otherwise its theme would leak into the next one.
class ThemePaletteTest : public ::testing::Test {
protected:
    void SetUp() override { saved = QApplication::palette(); }
    void TearDown() override {
        QApplication::setPalette(saved);
        g_appSettings = CLumAppSettings();
    }
    QPalette saved;
};

TEST_F(ThemePaletteTest, DarkAndLightPalettesAreToldApart) {
    EXPECT_TRUE(IsDarkPalette(DesktopOf(true)));
    EXPECT_FALSE(IsDarkPalette(DesktopOf(false)));
    EXPECT_TRUE(IsDarkPalette(DarkFramePalette()));
}

struct ThemeCase {
    const char* theme;
    bool desktopDark;
    ColorTheme want;
};

// Covers the three themes on both desktops. Only "System" looks at the desktop; the other two give
// their own colours on either one.
TEST_F(ThemePaletteTest, TheChoiceAgainstTheDesktopGivesTheColoursAndTheFrame) {
    const ThemeCase cases[] = {
        {"System", true, ColorTheme::Dark}, {"System", false, ColorTheme::Light}, {"Light", true, ColorTheme::Light},
        {"Dark", false, ColorTheme::Dark},  {"Dark", true, ColorTheme::Dark},     {"Light", false, ColorTheme::Light},
    };
    for (const ThemeCase& c : cases) {
        // Starts each case from fresh settings, so that colours set by the case before cannot make
        // this one pass.
        g_appSettings = CLumAppSettings();
        g_appSettings.m_theme = c.theme;
        const QPalette desktop = DesktopOf(c.desktopDark);
        EXPECT_EQ(ApplyColorTheme(desktop), c.want) << c.theme << c.desktopDark;
        EXPECT_EQ(g_appSettings.m_colorTheme, c.want);
        EXPECT_EQ(g_appSettings.m_colors[kColorTextBk].id, DefaultColorId(kColorTextBk, c.want)) << c.theme;
        const bool darkFrame = IsDarkPalette(QApplication::palette());
        EXPECT_EQ(darkFrame, c.want == ColorTheme::Dark) << c.theme << c.desktopDark;
        // Where theme and desktop agree, the frame must keep the desktop's own window colour, such
        // as (20, 20, 20) for the dark one. Where they differ, only the frame's darkness is
        // checked.
        if ((c.want == ColorTheme::Dark) == c.desktopDark) {
            EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window)) << c.theme;
        }
    }
}

// The desktop stays light throughout, so the theme setting alone causes each switch.
TEST_F(ThemePaletteTest, SwitchingBackKeepsTheColoursEditedInEachSet) {
    g_appSettings.m_theme = "Dark";
    ApplyColorTheme(DesktopOf(false));
    // Edited after the dark theme is applied, so the change belongs to the dark set. Light must
    // then show its own default, and the second switch to Dark must bring 1077 back.
    g_appSettings.m_colors[kColorComment] = {1077, PaletteColor(1077)};
    g_appSettings.m_theme = "Light";
    ApplyColorTheme(DesktopOf(false));
    EXPECT_EQ(g_appSettings.m_colors[kColorComment].id, DefaultColorId(kColorComment, ColorTheme::Light));
    g_appSettings.m_theme = "Dark";
    ApplyColorTheme(DesktopOf(false));
    EXPECT_EQ(g_appSettings.m_colors[kColorComment].id, 1077);
}

}  // namespace
}  // namespace lum
