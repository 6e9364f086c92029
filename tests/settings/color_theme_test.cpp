// The colour themes: the choice by name, which set System takes, the two sets kept apart
// in the profile whichever is in use, and a dark set that is dark for every pair.

#include "settings/color_theme.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// The empty text and "Darker" show that only a whole name counts: a known name with more letters
// after it is not taken as that theme, and an unknown one gives System rather than an error.
TEST(ColorThemeTest, ChoicesAreReadByNameWithoutCaseAndAnythingElseIsSystem) {
    const struct {
        const char* text;
        ThemeChoice choice;
    } cases[] = {
        {"Light", ThemeChoice::Light}, {"dark", ThemeChoice::Dark},     {"SYSTEM", ThemeChoice::System},
        {"", ThemeChoice::System},     {"Darker", ThemeChoice::System},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseThemeChoice(c.text), c.choice) << c.text;
    // The round trip through NameOf and back runs over the table itself, so a row added there
    // whose name does not parse back to its own choice fails here.
    for (const ThemeChoiceName& entry : kThemeChoices)
        EXPECT_EQ(ParseThemeChoice(NameOf(entry.choice)), entry.choice);
}

TEST(ColorThemeTest, SystemFollowsTheDesktopTheOthersDoNot) {
    for (const bool dark : {false, true}) {
        // Only this line depends on the loop's flag. The two fixed choices must give the same
        // theme on both turns.
        EXPECT_EQ(ResolveTheme(ThemeChoice::System, dark), dark ? ColorTheme::Dark : ColorTheme::Light);
        EXPECT_EQ(ResolveTheme(ThemeChoice::Light, dark), ColorTheme::Light);
        EXPECT_EQ(ResolveTheme(ThemeChoice::Dark, dark), ColorTheme::Dark);
    }
}

// Weighs the channels by the usual luma factors, scaled by 1000 so that whole numbers are enough.
// White gives 255000, black 0 and pure blue 29070, so blue counts as dark although one channel is
// full.
int Lightness(const Rgb& rgb) { return rgb.red * 299 + rgb.green * 587 + rgb.blue * 114; }

TEST(ColorThemeTest, EveryPairOfTheDarkSetIsLightOnDarkAndOfTheLightSetTheTextIsDarkOnLight) {
    // Slots come in pairs: a text colour, then its background.
    for (int slot = 0; slot + 1 < kColorSlotCount; slot += 2) {
        // The loop's bound looks at slot + 1, so the background index stays inside the table.
        const Rgb text = PaletteColor(DefaultColorId(slot, ColorTheme::Dark));
        const Rgb background = PaletteColor(DefaultColorId(slot + 1, ColorTheme::Dark));
        EXPECT_GT(Lightness(text), Lightness(background)) << "dark pair of slot " << slot;
    }
    // Only the plain text pair is compared for the light set. Its marked pair is white on black by
    // default, so the loop's rule turned round would not hold for every pair.
    EXPECT_LT(Lightness(PaletteColor(DefaultColorId(kColorText, ColorTheme::Light))),
              Lightness(PaletteColor(DefaultColorId(kColorTextBk, ColorTheme::Light))));
}

TEST(ColorThemeTest, UsingAThemeSwapsTheSetsAndBackWithoutLosingEither) {
    CLumAppSettings app;
    // 1071 is not the light default for comments, which is 1080. Without this edit the last loop
    // could not tell a set that was kept from one filled with defaults again.
    app.m_colors[kColorComment] = {1071, PaletteColor(1071)};
    const auto light = app.m_colors;
    UseColorTheme(app, ColorTheme::Dark);
    EXPECT_EQ(app.m_colorTheme, ColorTheme::Dark);
    EXPECT_EQ(app.m_colors[kColorTextBk].id, DefaultColorId(kColorTextBk, ColorTheme::Dark));
    // A swap made without looking at the theme in use would bring the light set back here.
    UseColorTheme(app, ColorTheme::Dark);  // again: nothing changes
    EXPECT_EQ(app.m_colors[kColorTextBk].id, DefaultColorId(kColorTextBk, ColorTheme::Dark));
    UseColorTheme(app, ColorTheme::Light);
    for (int slot = 0; slot < kColorSlotCount; ++slot)
        EXPECT_EQ(app.m_colors[static_cast<std::size_t>(slot)].id, light[static_cast<std::size_t>(slot)].id);
}

TEST(ColorThemeTest, EachSetGoesToItsOwnSectionWhicheverIsInUse) {
    test::TempDir dir;
    const std::string path = dir.File("LUM.INI");
    test::WriteFileBytes(path, "[Options]\nTheme=Dark\n[Colors]\nText=1071\n[Dark Colors]\nText=1074\n");
    Profile profile{path};
    Profile system{dir.File("WIN.INI")};
    COptions options;
    CLumAppSettings app;
    // The print holder is left out as null, so loading and saving have to work with only some of
    // the holders given.
    LoadSettings(profile, system, {&options, nullptr, &app});
    EXPECT_EQ(app.m_theme, "Dark");
    // Loading only records the theme's name. The [Colors] set stays in m_colors until
    // UseColorTheme swaps the two.
    EXPECT_EQ(app.m_colors[kColorText].id, 1071);  // loaded, not yet in use
    UseColorTheme(app, ColorTheme::Dark);
    EXPECT_EQ(app.m_colors[kColorText].id, 1074);
    EXPECT_EQ(app.m_colors[kColorText].rgb, PaletteColor(1074));
    // The edit goes into m_colors while the dark set is there, so it has to be saved as 1077 under
    // [Dark Colors], and [Colors] has to get the light default for the same slot.
    app.m_colors[kColorComment] = {1077, PaletteColor(1077)};  // edited on the Colors page
    SaveSettings(profile, {&options, nullptr, &app});
    EXPECT_EQ(profile.GetInt("Colors", "Text", 0), 1071);
    EXPECT_EQ(profile.GetInt("Colors", "Comment", 0), DefaultColorId(kColorComment, ColorTheme::Light));
    EXPECT_EQ(profile.GetInt("Dark Colors", "Text", 0), 1074);
    EXPECT_EQ(profile.GetInt("Dark Colors", "Comment", 0), 1077);
}

}  // namespace
}  // namespace lum
