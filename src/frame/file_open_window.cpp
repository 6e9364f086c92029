#include "frame/file_open_window.h"

#include <QPointer>

#include "frame/file_open_bar.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "settings/app_settings.h"

namespace lum {
namespace {

// One main window runs at a time; the pointer clears itself when its bar goes.
QPointer<CFileOpenBar> g_fileOpenBar;

// A narrow bar: about the width of a dozen-letter file name and its picture.
constexpr int kBarWidth = 190;

void CreateFileOpenWindow(IAppServices& app) {
    QMainWindow* frame = app.MainWindow();
    if (!frame || frame->findChild<CFileOpenBar*>())
        return;
    auto* bar = new CFileOpenBar(app);
    frame->addDockWidget(Qt::LeftDockWidgetArea, bar);
    frame->resizeDocks({bar}, {kBarWidth}, Qt::Horizontal);
    g_fileOpenBar = bar;
}

class CFileOpenCommands final : public QObject, public ICommandTarget {
public:
    explicit CFileOpenCommands(QObject* parent) : QObject(parent) { setObjectName(kName); }

    static constexpr const char* kName = "fileOpenCommands";

    bool OnCommand(int id) override {
        CFileOpenBar* bar = g_fileOpenBar;
        if (!bar || id != cmd::kFileOpenWindow)
            return false;
        bar->setVisible(bar->isHidden());
        g_appSettings.m_showOpenWindow = !bar->isHidden();
        return true;
    }

    bool OnUpdateCommand(CmdUI& ui) override {
        CFileOpenBar* bar = g_fileOpenBar;
        if (!bar || ui.id != cmd::kFileOpenWindow)
            return false;
        ui.checked = !bar->isHidden();
        return true;
    }
};

}  // namespace

CFileOpenBar* CurrentFileOpenBar() { return g_fileOpenBar; }

void InstallFileOpenWindow(IAppServices& app) {
    if (app.Owner().findChild<QObject*>(CFileOpenCommands::kName, Qt::FindDirectChildrenOnly))
        return;
    // The target lives as long as the application that routes to it.
    app.AddCommandTarget(new CFileOpenCommands(&app.Owner()));
    g_appHooks.createFileOpenWindow = CreateFileOpenWindow;
    g_appHooks.hideFileOpenWindow = [](IAppServices&) {
        if (CFileOpenBar* bar = g_fileOpenBar)
            bar->hide();
    };
    g_appHooks.fileModified = [](CLumDoc&) {
        if (CFileOpenBar* bar = g_fileOpenBar)
            bar->MarkModified();
    };
    g_appHooks.refreshFileWindow = [] {
        if (CFileOpenBar* bar = g_fileOpenBar)
            bar->RefreshFileWindow();
    };
}

}  // namespace lum
