// The view's command table: every row of every group names a command of the program's
// table, no id has two rows, and the view answers exactly its rows.

#include <gtest/gtest.h>

#include <set>

#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "view/view_commands.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

using ViewCommandsTest = ViewTest;

TEST_F(ViewCommandsTest, EveryRowIsACommandOfTheProgramAndHasNoTwin) {
    std::set<int> seen;
    for (std::span<const ViewCommand> group : ViewCommandGroups()) {
        EXPECT_FALSE(group.empty());
        for (const ViewCommand& command : group) {
            EXPECT_NE(FindCommand(command.id), nullptr) << command.id;
            EXPECT_NE(command.run, nullptr) << command.id;
            EXPECT_TRUE(seen.insert(command.id).second) << "two rows for " << command.id;
            EXPECT_EQ(FindViewCommand(command.id), &command);
        }
    }
    EXPECT_EQ(FindViewCommand(cmd::kSearchBox), nullptr) << "the search box is the main window's";
}

TEST_F(ViewCommandsTest, TheViewAnswersItsRowsAndNothingElse) {
    CLumView& view = Open("ab\ncd\n");
    for (std::span<const ViewCommand> group : ViewCommandGroups())
        for (const ViewCommand& command : group) {
            CmdUI update;
            update.id = command.id;
            EXPECT_TRUE(view.OnUpdateCommand(update)) << command.id;
        }
    CmdUI other;
    other.id = cmd::kFileSave;
    EXPECT_FALSE(view.OnUpdateCommand(other));
    EXPECT_FALSE(view.OnCommand(cmd::kFileSave));
    // A row's test decides: without a selection there is nothing to copy, with one there is.
    CmdUI copy;
    copy.id = cmd::kCopy;
    view.OnUpdateCommand(copy);
    EXPECT_FALSE(copy.enabled);
    view.SetCaretAndSelection(2, 0, 2);
    view.OnUpdateCommand(copy);
    EXPECT_TRUE(copy.enabled);
    CmdUI hidden;
    hidden.id = cmd::kShowHidden;
    view.OnUpdateCommand(hidden);
    EXPECT_FALSE(hidden.checked);
    view.OnCommand(cmd::kShowHidden);
    view.OnUpdateCommand(hidden);
    EXPECT_TRUE(hidden.checked);
}

}  // namespace
}  // namespace lum::test
