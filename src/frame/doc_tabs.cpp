/*
 * Connects the tab bar to the rest of the program without either side holding the other directly.
 * Installing registers a command target and fills the application hooks; the bar itself is made
 * later, when the createTabBar hook runs. Hooks and commands reach it through one shared pointer
 * and do nothing while that is null, so they may run before the bar exists or after it is gone.
 */
#include "frame/doc_tabs.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

#include "frame/doc_tab_bar.h"
#include "frame/tab_list_widget.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "settings/app_settings.h"

namespace lum {
namespace {

// One main window runs at a time; the pointer clears itself when its bar goes.
QPointer<CDocTabBar> g_tabBar;

void CreateTabBar(IAppServices& app) {
    QMainWindow* frame = app.MainWindow();
    // A frame that already has a bar keeps it, so a second call adds no other.
    if (!frame || frame->findChild<CDocTabBar*>())
        return;
    auto* bar = new CDocTabBar(app);
    frame->addToolBar(Qt::BottomToolBarArea, bar);
    if (!g_appSettings.m_showTabBar)
        bar->hide();
    g_tabBar = bar;
}

class CDocTabCommands final : public QObject, public ICommandTarget {
public:
    explicit CDocTabCommands(QObject* parent) : QObject(parent) { setObjectName(kName); }

    static constexpr const char* kName = "docTabCommands";

    // False leaves the command unanswered, which is also the result for the bar's own commands
    // while there is no bar.
    bool OnCommand(int id) override {
        CDocTabBar* bar = g_tabBar;
        if (!bar)
            return false;
        if (id == cmd::kDocumentTabs) {
            // isHidden tells whether the bar itself was hidden, whereas isVisible would also be
            // false while the main window is not shown. The setting is read back from the bar and
            // decides whether CreateTabBar hides the next one.
            bar->setVisible(bar->isHidden());
            g_appSettings.m_showTabBar = !bar->isHidden();
            return true;
        }
        if (const auto which = JumpOf(id)) {
            bar->GoToTab(*which);
            return true;
        }
        return false;
    }

    bool OnUpdateCommand(CmdUI& ui) override {
        CDocTabBar* bar = g_tabBar;
        if (!bar)
            return false;
        if (ui.id == cmd::kDocumentTabs) {
            ui.checked = !bar->isHidden();
            return true;
        }
        // The jumps count as handled whenever there is a bar, even at the first or last tab, where
        // a jump stays on the same document.
        return JumpOf(ui.id).has_value();
    }

private:
    static std::optional<TabJump> JumpOf(int id) {
        switch (id) {
        case cmd::kTabFirst: return TabJump::kFirst;
        case cmd::kTabPrevious: return TabJump::kPrevious;
        case cmd::kTabNext: return TabJump::kNext;
        case cmd::kTabLast: return TabJump::kLast;
        default: return std::nullopt;
        }
    }
};

// A document hook that reaches the bar when there is one.
std::function<void(CLumDoc&)> ToBar(void (CDocTabBar::*operation)(CLumDoc&)) {
    // Only the operation is captured; the bar is looked up at each call, since it does not exist
    // yet when the hooks are installed.
    return [operation](CLumDoc& doc) {
        if (CDocTabBar* bar = g_tabBar)
            (bar->*operation)(doc);
    };
}

}  // namespace

CDocTabBar* CurrentTabBar() { return g_tabBar; }

void InstallDocTabs(IAppServices& app) {
    // The named child of the owner shows that installing was done already; a second target would
    // be registered otherwise.
    if (app.Owner().findChild<QObject*>(CDocTabCommands::kName, Qt::FindDirectChildrenOnly))
        return;
    // The target lives as long as the application that routes to it.
    app.AddCommandTarget(new CDocTabCommands(&app.Owner()));
    g_appHooks.createTabBar = CreateTabBar;
    g_appHooks.addTab = [](CLumDoc& doc, const std::string& name) {
        if (CDocTabBar* bar = g_tabBar)
            bar->AddTab(name, doc);
    };
    g_appHooks.renameTab = ToBar(&CDocTabBar::RenameTab);
    g_appHooks.removeTab = ToBar(&CDocTabBar::RemoveTab);
    g_appHooks.selectTab = ToBar(&CDocTabBar::SelectTab);
    // A repaint is enough: a tab's label is worked out from the document's state, and the column
    // width already has room for the mark.
    g_appHooks.tabModified = [](CLumDoc&) {
        if (CDocTabBar* bar = g_tabBar)
            bar->TabList().update();
    };
}

}  // namespace lum
