#pragma once
// The application object: start-up in its fixed order, the exit step, the requests handed
// over by later starts, opening documents, the splash window and the commands that need no
// window (File New and Open, the recent files, Print Setup, the DOS shell, running a
// program, the clipboard viewer, the working directory, the About box, Exit).
//
// lum_app.cpp holds start-up, exit and the splash; app_commands.cpp the commands.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "services/app_services.h"
#include "services/command_target.h"
#include "settings/profile.h"
#include "settings/recent_files.h"

class QPrinter;
class QTimer;
class QWidget;

namespace lum {

class CClipboardViewer;
class CDocManager;
class CLumDoc;
class CMainFrame;
class CSingleInstance;

class CLumApp final : public QObject, public ICommandTarget, public IAppServices {
    Q_OBJECT

public:
    // The splash closes this long after start-up finished, unless a key or a click comes first.
    static constexpr std::uint32_t kSplashMs = 2500;

    CLumApp();
    ~CLumApp() override;
    CLumApp(const CLumApp&) = delete;
    CLumApp& operator=(const CLumApp&) = delete;

    // The channel for later starts, with the profile's name taken already; without one,
    // start-up makes its own.
    void AdoptShellServer(std::unique_ptr<CSingleInstance> server);
    // args are the words after the program name. False ends the program at once.
    bool InitInstance(const std::vector<std::string>& args);
    // Writes the settings; the exit code.
    int ExitInstance();

    // "open(PATH)" or "print(PATH)"; false for anything else.
    bool OnDDECommand(const std::string& command);
    // The document of path, already open or newly loaded (and then on the recent-file
    // list); nullptr when it could not be loaded.
    CLumDoc* OpenDocumentFile(const std::string& path) override;
    // A file named from outside (the command line, a later start): as OpenDocumentFile,
    // except that a name not on disk, in a folder that is, becomes a new document of that
    // name when mayCreate. A line above 0 puts the caret there (and at column, when above 0).
    CLumDoc* OpenFromOutside(const std::string& path, bool mayCreate, long line = 0, long column = 0);
    CLumDoc* NewDocument();

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CDocManager& Documents() { return *m_documents; }
    Profile& AppProfile() override { return m_profile; }
    const Profile& SystemProfile() const override { return m_systemProfile; }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    QPrinter& Printer() override;
    bool IsShellPrint() const override { return m_shellPrint; }
    bool PrintsAndEnds() const override { return m_commandLine.printAndExit; }

    // Command targets of later parts of the program; they are asked after the application.
    void AddCommandTarget(ICommandTarget* target) override;
    void RemoveCommandTarget(ICommandTarget* target);
    const std::vector<ICommandTarget*>& CommandTargets() const { return m_targets; }

    // --- the splash window ---
    // An idle turn: closes the splash once kSplashMs have passed since start-up finished.
    void OnIdle();
    bool SplashShown() const { return m_pSplash != nullptr; }
    QWidget* m_pSplash = nullptr;
    std::uint32_t m_splashStart = 0;  // milliseconds, the time start-up finished
    static std::uint32_t NowMs();

    // IAppServices, for the parts built on top (app_services.cpp).
    QObject& Owner() override { return *this; }
    QMainWindow* MainWindow() override;
    QMdiArea* MdiArea() override;
    QToolBar* FirstToolbar() override;
    QToolBar* SecondToolbar() override;
    CSearchBox* SearchBox() override;
    ICommandRouter* Router() override;
    void UpdateCommandUi() override;
    void SetToolItems(const std::vector<std::string>& menuTexts) override;
    CLumView* ActiveView() override;
    CLumDoc* ActiveDocument() override;
    std::vector<CLumDoc*> OpenDocuments() override;
    CLumDoc* FindDocument(const std::string& path) override;
    std::vector<QMdiSubWindow*> WindowsOf(const CLumDoc* doc) override;
    QMdiSubWindow* NewWindowOf(CLumDoc& doc) override;
    CLumDoc* DocumentOfWindow(QMdiSubWindow* window) override;
    void ActivateWindow(QMdiSubWindow* window) override;

    // ICommandTarget: the application's own commands (app_commands.cpp).
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

protected:
    // While the splash is up: a key press or a click closes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSplash();
    void CloseSplash(bool thenTips);
    void ShowTips();
    void RunCommandLine();
    void StartShellServer();
    void RouteShellPrint();

    // app_commands.cpp
    void FileOpen();
    void OpenRecentFile(int index);
    void PrintSetup();
    void RunProgram();
    void ChangeDirectory();
    void ShowClipboardViewer();
    void ShowAbout();

    Profile m_profile;
    Profile m_systemProfile;
    StartupCommandLine m_commandLine;
    RecentFileList m_recentFiles;
    int m_previewPages = 0;
    bool m_tipsAtStart = true;
    bool m_shellPrint = false;
    std::unique_ptr<CDocManager> m_documents;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CSingleInstance> m_shellServer;
    std::unique_ptr<QPrinter> m_printer;
    std::string m_lastHandedOver;  // the path of the last "open(" request, for its "goto("
    QPointer<CClipboardViewer> m_clipboardViewer;
    QTimer* m_idleTimer = nullptr;
    std::vector<ICommandTarget*> m_targets;
};

// The application object of the running program, or nullptr.
CLumApp* LumApp();

}  // namespace lum
