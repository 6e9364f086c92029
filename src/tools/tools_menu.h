#pragma once
// The Tools menu: the program-wide tool table, its items on the menu bar, and running a
// tool with its placeholders expanded from the active view, the current workset and the
// current directory: detached, or in the output window for a tool that shows its output.

#include <QObject>

#include <optional>
#include <string>
#include <vector>

#include "services/command_target.h"
#include "tools/tool_table.h"

class QWidget;

namespace lum {

class IAppServices;
class CLumView;

// The Parameters dialog: the typed arguments, or nothing after Cancel.
std::optional<std::string> AskToolArguments(QWidget* parent);

class CToolsMenu final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit CToolsMenu(IAppServices& app);

    // The tool table the Tools page edits; running a tool uses it as it stands.
    ToolTable& Table() { return m_table; }

    // Fills the table from the profile and puts the tools on the menu bar.
    void LoadTools();
    void SaveTools();
    void RebuildToolsMenu();
    // Starts tool index (0 to 9) for view, the active editing view or none.
    void RunTool(int index, CLumView* view);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    IAppServices& m_app;
    ToolTable m_table;
};

// The Tools menu of app, once InstallTools has run for it.
CToolsMenu* ToolsMenuOf(IAppServices& app);

// Adds the Tools menu to app and attaches it to start-up and the menu bar. Safe to call
// again for the same application.
void InstallTools(IAppServices& app);

}  // namespace lum
