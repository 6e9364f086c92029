#pragma once
// The routing of commands: the active view, its document, its document window, the main
// window, the application and the targets the later parts of the program add, in that
// order; the first that takes a command handles it.
//
// A target answers the update of every command it handles. A command that no target
// answers is disabled, and a disabled command is not carried out, whether it comes from a
// menu, a toolbar button or a key.

#include <functional>
#include <vector>

#include "services/command_target.h"

namespace lum {

class CommandRouter final : public ICommandRouter {
public:
    using Chain = std::function<std::vector<ICommandTarget*>()>;

    explicit CommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    // Carries out id when it is enabled; false when it is disabled or nobody takes it.
    bool Route(int id) override;
    // Fills ui from the first target that answers; without one, ui is disabled.
    void RouteUpdate(CmdUI& ui) override;
    // The state of id as the update handlers give it.
    CmdUI Query(int id);

private:
    Chain m_chain;
};

}  // namespace lum
