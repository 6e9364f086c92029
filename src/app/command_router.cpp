/*
 * Offers a command or its update to the targets in chain order until one answers; Route asks Query
 * first, so a disabled command reaches no target's OnCommand.
 */
#include "app/command_router.h"

namespace lum {

bool CommandRouter::Route(int id) {
    if (!Query(id).enabled)
        return false;
    for (ICommandTarget* target : m_chain()) {
        if (target && target->OnCommand(id))
            return true;
    }
    return false;
}

void CommandRouter::RouteUpdate(CmdUI& ui) {
    for (ICommandTarget* target : m_chain()) {
        if (target && target->OnUpdateCommand(ui))
            return;
    }
    ui.enabled = false;
}

CmdUI CommandRouter::Query(int id) {
    CmdUI ui;
    ui.id = id;
    RouteUpdate(ui);
    return ui;
}

}  // namespace lum
