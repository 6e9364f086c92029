#include "view/view_commands.h"

#include <array>

#include "view/lum_view.h"
#include "view/movement_commands.h"

namespace lum {

std::span<const std::span<const ViewCommand>> ViewCommandGroups() {
    static const std::array<std::span<const ViewCommand>, 2> groups = {
        MovementCommands(),
        CLumView::WindowCommands(),
    };
    return groups;
}

const ViewCommand* FindViewCommand(int id) {
    for (std::span<const ViewCommand> group : ViewCommandGroups())
        for (const ViewCommand& command : group)
            if (command.id == id)
                return &command;
    return nullptr;
}

}  // namespace lum
