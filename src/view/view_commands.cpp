/*
 * Joins the rows of the separate command groups into one table and finds a row by its id with a
 * linear scan, so a group missing from the list here is never found.
 */
#include "view/view_commands.h"

#include <array>

#include "view/block_commands.h"
#include "view/clipboard_commands.h"
#include "view/column_commands.h"
#include "view/comment_commands.h"
#include "view/editing_commands.h"
#include "view/find_commands.h"
#include "view/lum_view.h"
#include "view/movement_commands.h"
#include "view/navigation_commands.h"
#include "view/word_line_commands.h"

namespace lum {

bool HasSelectionIn(const CLumView& view) { return view.HasSelection(); }

bool IsWritable(const CLumView& view) { return !view.GetDocument().IsReadOnly(); }

std::span<const std::span<const ViewCommand>> ViewCommandGroups() {
    // Built on the first call and kept until exit, so the returned span stays valid; the rows
    // themselves stay in their groups' storage.
    static const std::array<std::span<const ViewCommand>, 10> groups = {
        MovementCommands(), EditingCommands(),          ClipboardCommands(), NavigationCommands(), FindCommands(),
        BlockCommands(),    CLumView::WindowCommands(), WordLineCommands(),  ColumnCommands(),     CommentCommands(),
    };
    return groups;
}

const ViewCommand* FindViewCommand(int id) {
    // The first match wins, so an id repeated in a later group is never reached.
    for (std::span<const ViewCommand> group : ViewCommandGroups())
        for (const ViewCommand& command : group)
            if (command.id == id)
                return &command;
    return nullptr;
}

}  // namespace lum
