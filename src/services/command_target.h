#pragma once
// Command routing: a command id goes to the active view, its document, its frame, the
// main window and the application, and the first that takes it handles it. Update
// handlers are asked the same way whether a command is enabled, checked or what its item
// shows.

#include <optional>
#include <string>

namespace lum {

struct CmdUI {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text;  // a new item or pane text, when the handler sets one
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when this target handled the command.
    virtual bool OnCommand(int id) = 0;
    // True when this target answered for the command (and filled ui).
    virtual bool OnUpdateCommand(CmdUI& ui) = 0;
};

// The whole chain, as the main window builds it. Views hand commands that are not theirs
// (and the keys of the key table) to the router.
class ICommandRouter {
public:
    virtual ~ICommandRouter() = default;
    virtual bool Route(int id) = 0;
    virtual void RouteUpdate(CmdUI& ui) = 0;
};

}  // namespace lum
