/*
 * Checks how a WindowPlacement becomes fixed-width text and back, and which show command follows
 * from it. The text holds six fields of four characters parted by single spaces, 4 * 6 + 5 = 29 in
 * all. Parsing goes by offset and not by separators, so the length alone decides whether a text is
 * taken, and the owner decides which lengths are allowed. The functions under test are free
 * functions, so no window or settings file is needed.
 */
#include "frame/desktop_placement.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(DesktopPlacement, FormatsFixedOffsets) {
    struct Case {
        WindowPlacement placement;
        const char* text;
    } cases[] = {
        {{-4, 10, 600, 400, false, false}, "-004 0010 0600 0400 0000 0000"},
        {{0, 0, 640, 480, false, true}, "0000 0000 0640 0480 0000 0001"},
        {{22, 33, 500, 300, true, true}, "0022 0033 0500 0300 0001 0001"},
        {{-999, -999, 9999, 9999, true, false}, "-999 -999 9999 9999 0001 0000"},
        // Beyond the range the numbers stop at the bounds, keeping 29 characters.
        {{-5000, -1000, 10000, 123456, false, false}, "-999 -999 9999 9999 0000 0000"},
    };
    for (const Case& c : cases) {
        std::string text = FormatPlacement(c.placement);
        EXPECT_EQ(text, c.text);
        // Parsing reads at fixed offsets, so one extra character in a field would shift all the
        // fields after it.
        EXPECT_EQ(text.size(), kPlacementLength);
    }
}

TEST(DesktopPlacement, ParsesWhatItFormats) {
    WindowPlacement placements[] = {
        {-4, 10, 600, 400, false, false},
        {1, 2, 3, 4, true, true},
        {-999, 0, 9999, 1, false, true},
    };
    for (const WindowPlacement& p : placements) {
        // The owners differ in the lengths they accept, and 29 characters must satisfy both.
        EXPECT_EQ(ParsePlacement(FormatPlacement(p), PlacementOwner::DocumentWindow), p);
        EXPECT_EQ(ParsePlacement(FormatPlacement(p), PlacementOwner::MainWindow), p);
    }
}

TEST(DesktopPlacement, LengthDecidesWhetherTextIsUsed) {
    const std::string good = "0010 0020 0300 0400 0000 0001";
    // A document window takes exactly 29 characters, the main window 29 or more; 28 is too short
    // for either.
    struct Case {
        std::string text;
        bool forDocument;
        bool forMain;
    } cases[] = {
        {good, true, true},        {good + " ", false, true},
        {good + "9", false, true}, {good.substr(0, 28), false, false},
        {"", false, false},        {"10000 0020 0300 0400 0000 000", true, true},  // 29 characters, read as they fall
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePlacement(c.text, PlacementOwner::DocumentWindow).has_value(), c.forDocument) << c.text;
        EXPECT_EQ(ParsePlacement(c.text, PlacementOwner::MainWindow).has_value(), c.forMain) << c.text;
    }
}

TEST(DesktopPlacement, ReadsSignAndLeadingDigitsAtEachOffset) {
    // The fields start at 0, 5, 10, 15, 20 and 25. Digits count up to the first other character:
    // "-0x5" gives 0, "abcd" gives 0 and "12ab" gives 12. A flag is set by any non-zero number,
    // here 2.
    auto p = ParsePlacement("+012 -0x5 abcd 12ab 0002 0000", PlacementOwner::DocumentWindow);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (WindowPlacement{12, 0, 0, 12, true, false}));
    auto main = ParsePlacement("0001 0002 0003 0004 0000 00012345", PlacementOwner::MainWindow);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->maximized);
    EXPECT_EQ(main->bottom, 4);
}

TEST(DesktopPlacement, ShowCommandsAndFlags) {
    // Minimized wins the show command whenever it is set; maximized then survives only in
    // restoreToMaximized.
    struct Case {
        bool minimized, maximized;
        ShowCommand show;
        bool restoreMax;
    } cases[] = {
        {false, false, ShowCommand::Normal, false},
        {false, true, ShowCommand::Maximized, true},
        {true, false, ShowCommand::MinimizedNoActivate, false},
        {true, true, ShowCommand::MinimizedNoActivate, true},
    };
    for (const Case& c : cases) {
        // The last two arguments come back negated as the maximized position: 4 and 5 give (-4,
        // -5).
        PlacementShow show = ShowForPlacement({1, 2, 3, 4, c.minimized, c.maximized}, 4, 5);
        EXPECT_EQ(show.showCommand, c.show);
        EXPECT_EQ(show.restoreToMaximized, c.restoreMax);
        EXPECT_EQ(show.minimizedPosition, (PlacementPoint{0, 0}));
        EXPECT_EQ(show.maximizedPosition, (PlacementPoint{-4, -5}));
    }
}

}  // namespace
}  // namespace lum
