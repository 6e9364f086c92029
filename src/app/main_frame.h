#pragma once
// The main window: the MDI area of the document windows, the two menu bars (one while no
// document is open, one with documents), two toolbars with the search box, the status bar,
// the one-minute timer and the program-wide behaviours that belong to no single document:
// temporary copies, saving when the program loses the focus, keeping the current directory
// across activations, the question about files changed on disk, Close all and Save all,
// and files dropped on the window.
//
// The main window is split by concern: main_frame.cpp (creation, closing, dropping),
// main_frame_menus.cpp, main_frame_bars.cpp, main_frame_commands.cpp, main_frame_timers.cpp.

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/command_router.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace lum {

class CLumApp;
class CLumDoc;
class CLumFrame;
class CLumView;
class CSearchBox;
struct MenuEntry;

// Program-wide state of the activation handling and the automatic copies.
extern bool g_activating;       // re-entry guard of the activation handler
extern std::string g_savedDir;  // the current directory when the program lost the focus
extern int g_minuteCount;       // minutes counted towards the next automatic copy

class CMainFrame final : public QMainWindow, public ICommandTarget {
    Q_OBJECT

public:
    explicit CMainFrame(CLumApp& app);
    ~CMainFrame() override;

    // Toolbars, search box, status bar, menus, the file-open window and the timer. False
    // when a part could not be made; the program then ends.
    bool Create();

    CommandRouter& Router() { return m_router; }
    QMdiArea* MdiArea() { return m_mdiArea; }
    CSearchBox* SearchBox() { return m_searchBox; }
    QToolBar* FirstToolbar() { return m_toolbar1; }
    QToolBar* SecondToolbar() { return m_toolbar2; }

    // --- document windows ---
    void AddDocumentWindow(CLumFrame* frame);
    // Deletes frame; when it was maximised, the window that becomes active is shown maximised.
    void RemoveDocumentWindow(CLumFrame* frame);
    CLumFrame* ActiveFrame() const;
    CLumView* ActiveView() const;
    CLumDoc* ActiveDocument() const;
    std::vector<CLumFrame*> Frames() const;
    void ActivateFrame(CLumFrame* frame);
    // Documents came or went: menu bar, captions and window list follow.
    void OnDocumentsChanged();

    // --- commands, menus and bars ---
    QAction* Action(int id) const;
    // The menu bar in use: true for the bar with documents (menu 3).
    bool ShowsDocumentMenu() const { return m_showsDocumentMenu; }
    // The top-level popups of the bar in use.
    std::vector<QMenu*> MenuBarPopups() const;
    // Puts tool items (ids 106 up, texts in table order) before "&Terminal" in both Tools menus.
    void SetToolItems(const std::vector<std::string>& menuTexts);
    // Asks the update handlers about every action, the search box and the status panes.
    void UpdateCommandUi();
    QString PaneText(int paneId) const;
    // What the message pane shows when the program is idle: the current directory.
    QString IdleMessage() const;

    // --- program-wide behaviours ---
    void OnMinuteTimer();
    void OnActivateApp(bool active);
    void CheckChangedOnDisk();
    QTimer* MinuteTimer() { return m_minuteTimer; }
    void SaveAll();
    void CloseAll();

    bool m_closing = false;

    // ICommandTarget: the main window's own commands.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

Q_SIGNALS:
    // The main window closed; the program's message loop ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // main_frame_menus.cpp
    void CreateActions();
    QAction* MakeAction(int id);
    // The menus and the window's shortcuts show the keys of the keymap in use again, once
    // it changed.
    void ShowKeysOfKeymap();
    std::vector<QMenu*> BuildMenuBar(std::span<const MenuEntry> entries);
    void ShowMenuBar(bool documents);
    void OnMenuAboutToShow(QMenu* menu);
    void FillWindowList(QMenu* menu);
    void UpdateAction(QAction* action);

    // main_frame_bars.cpp
    bool CreateToolbars();
    void CreateStatusBar();
    void UpdatePanes();

    // main_frame_commands.cpp
    void TileWindows(Qt::Orientation orientation);
    void ArrangeIcons();
    void NewWindow();
    void ToggleBar(QWidget* bar, bool* setting);

    // main_frame_timers.cpp
    void StartTimers();
    void ApplicationStateChanged(Qt::ApplicationState state);

    std::vector<ICommandTarget*> CommandChain();
    void UpdateCaptions();

    CLumApp& m_app;
    CommandRouter m_router;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolbar1 = nullptr;
    QToolBar* m_toolbar2 = nullptr;
    CSearchBox* m_searchBox = nullptr;
    QLabel* m_messagePane = nullptr;
    std::map<int, QLabel*> m_panes;
    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_noDocumentPopups;
    std::vector<QMenu*> m_documentPopups;
    std::vector<QMenu*> m_toolsMenus;
    QAction* m_windowListAnchor = nullptr;
    std::vector<QAction*> m_windowListItems;
    bool m_showsDocumentMenu = false;
    bool m_menuBarBuilt = false;
    int m_keymapShown = -1;  // the KeymapGeneration the actions show
    QTimer* m_minuteTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
    bool m_timerOn = false;
    bool m_applicationActive = true;
};

}  // namespace lum
