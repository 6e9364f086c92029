/*
 * Runs the user's tools from menu commands and keeps the menu items in step with the tool table.
 * OnCommand turns a command id into a table index, and RunTool expands the tool's directory,
 * changes to it, asks for arguments if wanted and builds the words to start. InstallTools makes
 * the one menu object of an application and sets global hooks that look it up at call time, so
 * they do nothing where it is not installed.
 */
#include "tools/tools_menu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <unistd.h>

#include "platform/path_text.h"
#include "platform/program_launcher.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"
#include "tools/output_commands.h"
#include "tools/placeholders.h"
#include "tools/tool_command.h"
#include "view/lum_view.h"

namespace lum {

namespace {

// The tool of a command id, or -1 for any other command.
int ToolIndexOf(int id) { return id >= cmd::kToolFirst && id <= cmd::kToolLast ? id - cmd::kToolFirst : -1; }

PlaceholderFacts FactsOf(const CLumView* view) {
    PlaceholderFacts facts = CurrentFacts(g_appSettings.m_lastWorkset);
    if (view) {
        facts.hasView = true;
        facts.documentPath = view->GetDocument().PathName();
        facts.caretLine = view->CaretLine();
        facts.caretCol = view->CaretColumn();
    }
    return facts;
}

}  // namespace

std::optional<std::string> AskToolArguments(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("parametersDialog");
    dialog.setWindowTitle("Parameters");
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel("&Arguments:", &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("arguments");
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Cancel gives no value, while Ok on an empty line gives an empty string, so a caller can tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PathBytes(edit->text());
}

// The owner becomes the Qt parent, which both deletes this object and lets ToolsMenuOf find it.
CToolsMenu::CToolsMenu(IAppServices& app) : QObject(&app.Owner()), m_app(app) {}

void CToolsMenu::LoadTools() {
    lum::LoadTools(m_table, m_app.AppProfile());
    RebuildToolsMenu();
}

void CToolsMenu::SaveTools() { lum::SaveTools(m_table, m_app.AppProfile()); }

void CToolsMenu::RebuildToolsMenu() {
    if (!m_app.MainWindow())
        return;
    std::vector<std::string> texts;
    // While the table is packed, a text's position here equals its tool's table index.
    for (const ToolEntry& tool : m_table) {
        if (!tool.IsEmpty())
            texts.push_back(tool.menuText);
    }
    m_app.SetToolItems(texts);
}

void CToolsMenu::RunTool(int index, CLumView* view) {
    if (index < 0 || index >= kToolCount || m_table[index].IsEmpty())
        return;
    // A copy, since the dialog below runs its own event loop, in which the table could be edited
    // through Table().
    const ToolEntry tool = m_table[index];
    PlaceholderFacts facts = FactsOf(view);
    // An empty or invalid directory leaves the current one; the change stays afterwards.
    const std::string dir = ExpandToolDirectory(tool, facts);
    if (!dir.empty() && ::chdir(dir.c_str()) == 0) {
        // facts was taken before the change of directory, so it is renewed before the placeholders
        // of the command are expanded.
        facts.currentDir = CurrentDirectory();
        if (g_appHooks.refreshFileWindow)
            g_appHooks.refreshFileWindow();
    }
    std::optional<std::string> typed;
    if (tool.askForArguments)
        typed = AskToolArguments(m_app.MainWindow());
    const std::vector<std::string> words = BuildToolCommandWords(tool, typed, facts);
    // Without an output commands object the tool is not dropped but starts detached below.
    if (tool.showOutput) {
        if (COutputCommands* output = OutputCommandsOf(m_app)) {
            output->RunTool(tool.menuText, words, CurrentDirectory());
            return;
        }
    }
    WaitCursor wait;
    StartProgram(words);  // fire and forget: a program that does not start is not reported
}

bool CToolsMenu::OnCommand(int id) {
    const int index = ToolIndexOf(id);
    if (index < 0)
        return false;
    // The id counts as handled even when the entry is empty and RunTool does nothing.
    RunTool(index, m_app.ActiveView());
    return true;
}

bool CToolsMenu::OnUpdateCommand(CmdUI& ui) {
    const int index = ToolIndexOf(ui.id);
    if (index < 0)
        return false;
    // Has no range check, unlike RunTool: the ids from kToolFirst to kToolLast must not span more
    // than kToolCount.
    ui.enabled = !m_table[index].IsEmpty();
    return true;
}

CToolsMenu* ToolsMenuOf(IAppServices& app) {
    return app.Owner().findChild<CToolsMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

void InstallTools(IAppServices& app) {
    // Keeps a second call from adding another target; the hooks are simply set again.
    if (!ToolsMenuOf(app))
        app.AddCommandTarget(new CToolsMenu(app));
    g_appHooks.loadTools = [](IAppServices& services) {
        if (CToolsMenu* tools = ToolsMenuOf(services))
            tools->LoadTools();
    };
    g_appHooks.rebuildToolsMenu = [](IAppServices& services) {
        if (CToolsMenu* tools = ToolsMenuOf(services))
            tools->RebuildToolsMenu();
    };
}

}  // namespace lum
