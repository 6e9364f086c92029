#pragma once
// Where the parts of the program that are built on top of the main window attach: the
// file-open window, the document tabs, the Tools menu, the desktop and the tips. Start-up
// and the main window call these at their places; a hook that is not set does nothing.
// Commands of those parts are handled by command targets they add to the application
// (IAppServices::AddCommandTarget); until then their menu items show disabled.

#include <functional>
#include <string>

namespace lum {

class CLumDoc;
class IAppServices;

struct AppHooks {
    // The main window is being created: make the file-open side window.
    std::function<void(IAppServices&)> createFileOpenWindow;
    // At start-up, after the main window is made: hide the file-open window because OpenDlg is 0.
    std::function<void(IAppServices&)> hideFileOpenWindow;
    // cmd::kCreateTabBar, sent once at start-up: make the document tab bar (hidden when TabBar is 0).
    std::function<void(IAppServices&)> createTabBar;
    // The document tabs: a document got its name, changed it, closed, or became active.
    std::function<void(CLumDoc&, const std::string& name)> addTab;
    std::function<void(CLumDoc&)> renameTab;
    std::function<void(CLumDoc&)> removeTab;
    std::function<void(CLumDoc&)> selectTab;
    // A document became modified or unmodified: its tab and its row in the file-open
    // window show the mark of unsaved changes, or no longer.
    std::function<void(CLumDoc&)> tabModified;
    std::function<void(CLumDoc&)> fileModified;
    // At start-up, once the main window shows: read the tools from the profile and put them on the Tools menu.
    std::function<void(IAppServices&)> loadTools;
    // A menu of the menu bar is about to open: put the tools on the Tools menu again.
    std::function<void(IAppServices&)> rebuildToolsMenu;
    // At start-up, before the command line's files: reopen the documents of the saved desktop.
    std::function<void(IAppServices&)> restoreDesktop;
    // The main window is asked to close, before the questions about modified documents:
    // false keeps it open (a running tool the person chose not to stop).
    std::function<bool(IAppServices&)> mayCloseMainWindow;
    // The main window closes, after the questions about modified documents.
    std::function<void(IAppServices&)> recordDesktop;
    // Show the tips of the day.
    std::function<void()> showTips;
    // The working directory changed: list the new one in the file-open window.
    std::function<void()> refreshFileWindow;
    // A document got its file's name (loaded, or saved under a new one), was saved, or is
    // about to close: for the parts that keep something per file (a language server).
    std::function<void(CLumDoc&)> documentNamed;
    std::function<void(CLumDoc&)> documentSaved;
    std::function<void(CLumDoc&)> documentClosing;
};

extern AppHooks g_appHooks;

}  // namespace lum
