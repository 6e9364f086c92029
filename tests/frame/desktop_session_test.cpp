/*
 * Checks how the desktop is saved to and read from a Profile, without any windows. A save begins
 * with BeginDesktopSave, which clears the old records and sets up one slot per window;
 * SaveWindowState then writes a numbered record for each and puts its number in a slot, and
 * WriteDesktopOrder stores the slots as ZOrder. Slot 0 is the top window, while ZOrder runs from
 * the bottom up, so the order is reversed on writing. Reading follows ZOrder to the records and
 * skips those it cannot use.
 */
#include "frame/desktop_session.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lum {
namespace {

// Must not be 0, since a record with template 0 is skipped on reading.
constexpr int kTemplate = 2;

// The input runs from the top window down and the text from the bottom up. An empty slot keeps its
// comma, so two empty slots give ",".
TEST(DesktopZOrder, BuildsBottomMostFirst) {
    struct Case {
        std::vector<std::string> order;
        const char* zorder;
    } cases[] = {
        {{}, ""},
        {{"1"}, "1"},
        {{"2", "1"}, "1,2"},
        {{"2", "", "1"}, "1,,2"},
        {{"", ""}, ","},
        {{"3", "1", "2"}, "2,1,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildZOrder(c.order), c.zorder);
}

// Not an exact inverse of BuildZOrder: "1,,2" gives two keys, so positions in the result do not
// match the slots.
TEST(DesktopZOrder, SplitSkipsEmptyItems) {
    struct Case {
        const char* zorder;
        std::vector<std::string> keys;
    } cases[] = {
        {"", {}}, {"3,1,2", {"3", "1", "2"}}, {"1,,2", {"1", "2"}}, {",,", {}}, {",7,", {"7"}}, {"12", {"12"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitZOrder(c.zorder), c.keys) << c.zorder;
}

// The order of these members matters: each is initialized from the one before it, and the session
// works on the profile declared above it.
class DesktopSessionTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
    Profile profile{path};
    DesktopSession session{profile};
};

TEST_F(DesktopSessionTest, SaveDesktopDefaultsToOn) {
    // Turned off first, so that the true below must come from reading the missing key and not from
    // the initial value.
    session.SetSaveDesktop(false);
    session.ReadSaveDesktopFlag();
    EXPECT_TRUE(session.SaveDesktop());
    // Written straight to the file and in lower case: the next read must notice the change and
    // match section and key names without regard to case.
    test::WriteFileBytes(path, "[settings]\nsavedesktop=0\n");
    session.ReadSaveDesktopFlag();
    EXPECT_FALSE(session.SaveDesktop());
}

TEST_F(DesktopSessionTest, TwoDocumentsComeBackInTheirOrder) {
    // A record left from an earlier run, which the start of the save has to clear away.
    test::WriteFileBytes(path, "[Desktop]\nDocPath9=/old/stale.c\n");
    const WindowPlacement maximized{0, 0, 640, 480, false, true};
    const WindowPlacement normal{10, 20, 300, 200, false, false};
    session.BeginDesktopSave(2);  // /a.c is on top (0), /b.c below (1)
    EXPECT_TRUE(session.IsClosing());
    EXPECT_FALSE(profile.HasSection("Desktop"));
    // The result is the record number, counted from 1 in the order of the calls; the first
    // argument is the slot.
    EXPECT_EQ(session.SaveWindowState(0, "/a.c", kTemplate, maximized), 1);
    EXPECT_EQ(session.SaveWindowState(1, "/b.c", kTemplate, normal), 2);
    ASSERT_TRUE(session.WriteDesktopOrder());

    // Slots 0 and 1 hold "1" and "2"; read from the bottom up they give "2,1".
    EXPECT_EQ(profile.GetString("Settings", "ZOrder"), "2,1");
    EXPECT_EQ(profile.GetString("Settings", "SaveDesktop"), "1");
    EXPECT_EQ(profile.GetString("Desktop", "DocPath1"), "/a.c");
    EXPECT_EQ(profile.GetString("Desktop", "TpltID1"), "2");
    EXPECT_EQ(profile.GetString("Desktop", "Placement1"), "0000 0000 0640 0480 0000 0001");

    // A new profile and session on the same path stand for the next run, so nothing can come from
    // memory.
    Profile next(path);
    DesktopSession restored(next);
    std::vector<DesktopSession::SavedWindow> expected = {{"2", kTemplate, "/b.c", {}}, {"1", kTemplate, "/a.c", {}}};
    EXPECT_EQ(restored.SavedWindows(), expected);
    // Placements are not part of the list; they are asked for by record number.
    EXPECT_EQ(restored.DocumentPlacement("1"), maximized);
    EXPECT_EQ(restored.DocumentPlacement("2"), normal);
}

TEST_F(DesktopSessionTest, UntitledDocumentLeavesAnEmptyItem) {
    session.BeginDesktopSave(3);
    EXPECT_EQ(session.SaveWindowState(0, "/top.c", kTemplate, {}), 1);
    // A document without a path returns 0 and uses up no number, so the next one gets 2 and not 3.
    EXPECT_EQ(session.SaveWindowState(1, "", kTemplate, {}), 0);
    EXPECT_EQ(session.SaveWindowState(2, "/bottom.c", kTemplate, {}), 2);
    session.WriteDesktopOrder();
    EXPECT_EQ(profile.GetString("Settings", "ZOrder"), "2,,1");
    // Two records with three keys each: DocPath, TpltID and Placement.
    EXPECT_EQ(profile.KeyNames("Desktop").size(), 6u);
    ASSERT_EQ(session.SavedWindows().size(), 2u);
    EXPECT_EQ(session.SavedWindows()[0].docPath, "/bottom.c");
}

TEST_F(DesktopSessionTest, MinimisedFromMaximisedRestoresSo) {
    session.BeginDesktopSave(1);
    session.SaveWindowState(0, "/m.c", kTemplate, {5, 6, 700, 500, true, true});
    std::string text = profile.GetString("Desktop", "Placement1");
    // Four fields of five characters, each with its space, come before the flags, so the minimized
    // flag starts at 4 * 5 = 20.
    EXPECT_EQ(text.substr(20), "0001 0001");
    auto placement = session.DocumentPlacement("1");
    ASSERT_TRUE(placement);
    PlacementShow show = ShowForPlacement(*placement, 4, 4);
    EXPECT_EQ(show.showCommand, ShowCommand::MinimizedNoActivate);
    EXPECT_TRUE(show.restoreToMaximized);
}

TEST_F(DesktopSessionTest, EntriesWithoutTemplateOrWithBadPlacementAreSkipped) {
    // Template 0 and a template that is no number drop records 1 and 3, and x has no record.
    // Record 2 stays although its placement has only 14 characters.
    test::WriteFileBytes(path,
                         "[Settings]\nZOrder=1,2,3,x\n[Desktop]\n"
                         "DocPath1=/one.c\nTpltID1=0\n"
                         "DocPath2=/two.c\nTpltID2=7\nPlacement2=0001 0002 0003\n"
                         "DocPath3=/three.c\nTpltID3=abc\n");
    std::vector<DesktopSession::SavedWindow> expected = {{"2", 7, "/two.c", {}}};
    EXPECT_EQ(session.SavedWindows(), expected);
    // The window is still listed above; it just has no stored position to return to.
    EXPECT_FALSE(session.DocumentPlacement("2"));
    EXPECT_FALSE(session.DocumentPlacement("99"));
}

TEST_F(DesktopSessionTest, TurnedOffWritesNothingButTheFlag) {
    test::WriteFileBytes(path,
                         "[Settings]\nMainFrame=0100 0100 0800 0600 0000 0000\n"
                         "ZOrder=1\n[Desktop]\nDocPath1=/kept.c\nTpltID1=2\n");
    session.SetSaveDesktop(false);
    session.BeginDesktopSave(1);
    // With saving off, the start of a save does nothing, so the calls that follow return 0 or
    // false and leave the records alone.
    EXPECT_FALSE(session.IsClosing());
    EXPECT_EQ(session.NextDesktopIndex(), 0);
    EXPECT_EQ(session.SaveWindowState(0, "/x.c", kTemplate, {}), 0);
    EXPECT_FALSE(session.SaveMainFramePlacement({1, 1, 2, 2, false, false}));
    session.WriteDesktopOrder();

    EXPECT_EQ(profile.GetString("Settings", "SaveDesktop"), "0");
    // The order is emptied even though the records stay, and without an order no window is found.
    EXPECT_EQ(profile.GetString("Settings", "ZOrder"), "");
    EXPECT_EQ(profile.GetString("Desktop", "DocPath1"), "/kept.c");
    EXPECT_TRUE(session.SavedWindows().empty());
    EXPECT_EQ(session.MainFramePlacement(), (WindowPlacement{100, 100, 800, 600, false, false}));
}

TEST_F(DesktopSessionTest, CancelledExitKeepsSavingAndALaterExitStartsAfresh) {
    session.BeginDesktopSave(2);
    // The user cancels; later closes one document by hand, then exits.
    EXPECT_EQ(session.SaveWindowState(1, "/closed.c", kTemplate, {}), 1);
    EXPECT_TRUE(session.IsClosing());
    EXPECT_EQ(profile.GetString("Desktop", "DocPath1"), "/closed.c");

    session.BeginDesktopSave(1);
    EXPECT_FALSE(profile.HasSection("Desktop"));
    // The second start sets up a single empty slot and counts records from 1 again, so nothing of
    // the first attempt is left.
    EXPECT_EQ(session.WindowOrder(), std::vector<std::string>{""});
    EXPECT_EQ(session.SaveWindowState(0, "/last.c", kTemplate, {}), 1);
    session.WriteDesktopOrder();
    EXPECT_EQ(profile.GetString("Settings", "ZOrder"), "1");
    EXPECT_EQ(profile.GetString("Desktop", "DocPath1"), "/last.c");
}

TEST_F(DesktopSessionTest, UnnumberedWindowIsRecordedWithoutAPlace) {
    // One slot means that only position 0 is valid. Both calls below miss it, yet each still
    // writes a record and returns its number.
    session.BeginDesktopSave(1);
    EXPECT_EQ(session.SaveWindowState(DesktopSession::kNoStackingPosition, "/new.c", kTemplate, {}), 1);
    EXPECT_EQ(session.SaveWindowState(5, "/out.c", kTemplate, {}), 2);
    // The slot stays empty, so neither record would be named in ZOrder.
    EXPECT_EQ(session.WindowOrder(), std::vector<std::string>{""});
}

TEST_F(DesktopSessionTest, MainFramePlacementNeedsAtLeast29Characters) {
    struct Case {
        const char* value;
        bool used;
    } cases[] = {
        {"0100 0100 0800 0600 0000 0001", true},
        {"0100 0100 0800 0600 0000 0001 extra", true},
        {"0100 0100 0800 0600 0000 001", false},
        {"", false},
    };
    for (const Case& c : cases) {
        profile.WriteString("Settings", "MainFrame", c.value);
        EXPECT_EQ(session.MainFramePlacement().has_value(), c.used) << c.value;
    }
    // Unlike the document records, this needs no BeginDesktopSave first; it is refused when saving
    // is turned off.
    ASSERT_TRUE(session.SaveMainFramePlacement({-4, 10, 600, 400, false, false}));
    EXPECT_EQ(profile.GetString("Settings", "MainFrame"), "-004 0010 0600 0400 0000 0000");
}

}  // namespace
}  // namespace lum
