/*
 * Passes a command along a chain fetched anew for each walk; carrying one out takes two walks,
 * first for its enabled state, then for its handler.
 */
#include "app/command_router.h"

namespace lum {

bool CCommandRouter::Route(int id) {
    if (!Query(id).enabled) return false;
    for (ICommandTarget* target : m_chain()) {
        if (target && target->OnCommand(id)) return true;
    }
    return false;
}

void CCommandRouter::RouteUpdate(CCmdUI& ui) {
    for (ICommandTarget* target : m_chain()) {
        if (target && target->OnUpdateCommand(ui)) return;
    }
    ui.enabled = false;
}

CCmdUI CCommandRouter::Query(int id) {
    CCmdUI ui;
    ui.id = id;
    RouteUpdate(ui);
    return ui;
}

}  // namespace lum
