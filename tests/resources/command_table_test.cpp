/*
 * Checks that the fixed tables of commands, menus and toolbars fit together. Menus and toolbars
 * hold ids, and FindCommand leads from an id to the row with its texts, so an id without a row
 * would leave an entry with nothing to show. The first tests walk through all the menus and
 * toolbars for such gaps; the later ones pin down chosen texts, ids and slots, so a change to the
 * tables has to be made here too.
 */
#include "resources/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "resources/command_ids.h"
#include "resources/menu_layout.h"

namespace lum {
namespace {

TEST(CommandTableTest, EveryMenuAndToolbarCommandHasARowWithAShortName) {
    auto check = [](int id) {
        const CommandInfo* info = FindCommand(id);
        // A failed ASSERT returns from the lambda, before the null pointer is used below; the
        // loops then go on to the next id.
        ASSERT_NE(info, nullptr) << id;
        EXPECT_FALSE(ShortName(*info).empty()) << id;
        EXPECT_FALSE(PromptText(*info).empty()) << id;
    };
    // A menu is a flat list in which Popup opens a level and End closes it.
    for (auto menu : {NoDocumentMenu(), DocumentMenu()}) {
        int depth = 0;
        for (const MenuEntry& e : menu) {
            if (e.kind == MenuEntryKind::Popup)
                ++depth;
            if (e.kind == MenuEntryKind::End)
                --depth;
            // Tested at each entry, since an End that comes before its Popup would still add up to
            // 0 at the end of the list.
            EXPECT_GE(depth, 0);
            if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::GrayedItem) {
                check(e.id);
                // Asked of menu items alone: a command that sits only on a toolbar may have no
                // menu text.
                EXPECT_FALSE(FindCommand(e.id)->menuText.empty()) << e.id;
            }
        }
        EXPECT_EQ(depth, 0);
    }
    for (auto slots : {FirstToolbarSlots(), SecondToolbarSlots()}) {
        for (int id : slots) {
            if (id != kToolbarSeparator)
                check(id);
        }
    }
}

TEST(CommandTableTest, ItemsAppearOnceInEachMenuBar) {
    for (auto menu : {NoDocumentMenu(), DocumentMenu()}) {
        // A new set for each menu bar, so the same command may appear in both bars but not twice
        // in one.
        std::set<int> seen;
        for (const MenuEntry& e : menu) {
            if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::GrayedItem) {
                EXPECT_TRUE(seen.insert(e.id).second) << e.id;
            }
        }
    }
}

TEST(CommandTableTest, MenuTextsAndPromptsOfTheDesign) {
    // The text and its shortcut are joined by a tab. A command without a shortcut, such as "T&ile
    // vertical" below, gets no tab either.
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kFileNew)), "&New\tCtrl+N");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kFileOpen)), "&Open...\tCtrl+O");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kMacroRecord)), "Start/Stop &recording\tF11");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kMacroPlay)), "&Play macro\tF12");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kUndo)), "&Undo\tCtrl+Z");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kTileVertical)), "T&ile vertical");
    EXPECT_EQ(MenuItemText(*FindCommand(cmd::kAbout)), "&About TALO EDIT...");
    // A prompt has two parts with a line feed between them: the long text, then the short name.
    EXPECT_EQ(FindCommand(cmd::kFileNew)->prompt, "Create a new document\nNew");
    EXPECT_EQ(FindCommand(cmd::kStopRecording)->prompt, "Stop recording\nStop");
    EXPECT_EQ(PlainMenuText(*FindCommand(cmd::kSaveAll)), "Save all");
    // An unknown id gives a null pointer, so callers have to test the result before they use it.
    EXPECT_EQ(FindCommand(12345), nullptr);
}

TEST(CommandTableTest, OptionsMenuOpensTheSheetPagesInOrder) {
    // The ids are written as numbers and not as cmd:: names, so a command that gets another number
    // fails here.
    const std::map<int, std::string_view> items = {
        {32795, "&Settings..."},   {32830, "&Printing..."},  {32813, "&Tools..."},          {32814, "&Extensions..."},
        {32853, "&Outliner..."},   {32854, "&Helpfiles..."}, {32871, "&Colors..."},         {32809, "&Open..."},
        {32810, "&New..."},        {32811, "&Edit..."},      {32812, "&Load from workset"}, {32850, "&Save macro"},
        {32851, "&Load macro..."},
    };
    for (auto [id, text] : items)
        EXPECT_EQ(FindCommand(id)->menuText, text) << id;
}

TEST(CommandTableTest, ToolbarsHoldTheirSlotsInOrder) {
    auto first = FirstToolbarSlots();
    // ASSERT and not EXPECT, because the lines below index up to slot 48 and must not run on a
    // shorter list.
    ASSERT_EQ(first.size(), 49u);
    EXPECT_EQ(first[0], cmd::kFileOpenWindow);
    EXPECT_EQ(first[9], cmd::kPaste);
    // These 25 separators stand between the commands that end at slot 9 and those that start at
    // slot 35; positions count, so a slot added or dropped before them moves all that follows.
    for (int slot = 10; slot <= 34; ++slot)
        EXPECT_EQ(first[slot], kToolbarSeparator) << slot;
    EXPECT_EQ(first[35], cmd::kFindNext);
    EXPECT_EQ(first[48], cmd::kAbout);
    auto second = SecondToolbarSlots();
    ASSERT_EQ(second.size(), 14u);
    EXPECT_EQ(second[9], cmd::kStopRecording);
    EXPECT_EQ(second[13], cmd::kShowHidden);
}

}  // namespace
}  // namespace lum
