#include "app/lum_app.h"

#include "app/features.h"

#include <QApplication>
#include <QEvent>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "app/command_icons.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/session_end.h"
#include "app/splash_window.h"
#include "display/theme_palette.h"
#include "frame/tips.h"
#include "platform/desktop_entry.h"
#include "platform/path_text.h"
#include "platform/platform_paths.h"
#include "platform/single_instance.h"
#include "resources/command_ids.h"
#include "services/app_hooks.h"
#include "settings/app_settings.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "text/file_reports.h"
#include "view/doc_views.h"
#include "view/key_bindings.h"
#include "view/lum_view.h"

namespace lum {

AppHooks g_appHooks;

namespace {

CLumApp* g_app = nullptr;

constexpr const char* kStdSection = "Settings";
constexpr const char* kPreviewPagesKey = "PreviewPages";
// How often the splash is looked at while it is up (the idle turns).
constexpr int kSplashIdleMs = 100;

}  // namespace

CLumApp* LumApp() { return g_app; }

CLumApp::CLumApp()
    : m_profile(ProfilePath()), m_systemProfile(SystemProfilePath()), m_documents(std::make_unique<CDocManager>()) {
    g_app = this;
}

CLumApp::~CLumApp() {
    if (m_pSplash)
        CloseSplash(false);
    m_mainFrame.reset();
    if (g_app == this)
        g_app = nullptr;
}

std::uint32_t CLumApp::NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CLumApp::InitInstance(const std::vector<std::string>& args) {
    UseIconTheme();
    InstallFeatures(*this);
    m_commandLine = ParseCommandLine(args);
    // Drag and drop needs no set-up here; the holders exist from the start.
    if (!m_commandLine.noSplash && ReadIntSetting(m_profile, "Options", "Splash") != 0)
        ShowSplash();
    // The recent files and the preview's page count.
    m_recentFiles.Load(m_profile);
    m_previewPages = m_profile.GetInt(kStdSection, kPreviewPagesKey, 0);
    // The settings.
    m_tipsAtStart = TipsShownAtStartup(m_profile);
    DesktopPalette();  // taken before the theme changes it
    LoadSettings(m_profile, m_systemProfile);
    std::vector<std::string> keyProblems;
    UseKeymap(KeymapOfSettings(m_profile, keyProblems));
    ApplyColorTheme(DesktopPalette());
    // The document manager stands for the document template; then the main window.
    m_mainFrame = std::make_unique<CMainFrame>(*this);
    m_documents->SetMainFrame(m_mainFrame.get());
    if (!m_mainFrame->Create()) {
        m_mainFrame.reset();
        return false;
    }
    connect(
        m_mainFrame.get(), &CMainFrame::closed, this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // Requests handed over by later starts; the modified documents kept when the
    // program is ended from outside.
    StartShellServer();
    new CSessionEnd(
        *m_documents,
        [this] {
            // What the exit step keeps (the desktop with it), without ending anything.
            if (g_appHooks.recordDesktop)
                g_appHooks.recordDesktop(*this);
            m_recentFiles.Save(m_profile);
            SaveSettings(m_profile);
        },
        this);
    if (!g_appSettings.m_showOpenWindow && g_appHooks.hideFileOpenWindow)
        g_appHooks.hideFileOpenWindow(*this);
    m_mainFrame->show();
    ReportKeyProblems(keyProblems);
    m_mainFrame->Router().Route(cmd::kCreateTabBar);
    if (!g_appSettings.m_showToolBar2)
        m_mainFrame->SecondToolbar()->hide();
    m_mainFrame->update();
    if (g_appHooks.loadTools)
        g_appHooks.loadTools(*this);
    if (!m_commandLine.noDesktop) {
        if (m_pSplash)
            CloseSplash(false);
        if (g_appHooks.restoreDesktop)
            g_appHooks.restoreDesktop(*this);
    }
    // The command line's files, then what an earlier program that ended abnormally left of untitled documents.
    // A click on a question meanwhile closes the splash, and that brings the tips already.
    const bool splashBeforeQuestions = m_pSplash != nullptr;
    RunCommandLine();
    if (!m_commandLine.printAndExit)
        m_documents->RecoverUntitledCopies();
    if (m_commandLine.printAndExit)
        QMetaObject::invokeMethod(
            m_mainFrame.get(), [frame = m_mainFrame.get()] { frame->close(); }, Qt::QueuedConnection);
    // The desktop entry; failures are ignored. The icon goes with the entry that names it.
    if (UpdateUserDesktopEntry(ApplicationsFolder(), QCoreApplication::applicationFilePath().toStdString()) ==
        UserEntryAction::Write)
        InstallUserIcons(PathText(UserDataFolder()));
    // The splash stays for its idle time; the tips follow it.
    m_splashStart = NowMs();
    if (m_pSplash) {
        m_idleTimer = new QTimer(this);
        connect(m_idleTimer, &QTimer::timeout, this, &CLumApp::OnIdle);
        m_idleTimer->start(kSplashIdleMs);
    } else if (m_tipsAtStart && !splashBeforeQuestions) {
        ShowTips();
    }
    m_mainFrame->UpdateCommandUi();
    return true;
}

// PrintNext stays pending until a file opens: given PrintNext, a, b, file a is printed and b is
// just opened, but if a cannot be opened the print passes on to b. A file meant for printing is
// not created when missing, hence !printPending.
void CLumApp::RunCommandLine() {
    bool printPending = false;
    for (const CommandLineToken& token : m_commandLine.tokens) {
        switch (token.kind) {
        case CommandLineTokenKind::File:
            if (OpenFromOutside(token.value, !printPending, token.line, token.column) && printPending) {
                RouteShellPrint();
                printPending = false;
            }
            break;
        case CommandLineTokenKind::PrintNext: printPending = true; break;
        case CommandLineTokenKind::NewDocument: NewDocument(); break;
        case CommandLineTokenKind::Workset: g_appSettings.m_lastWorkset = token.value; break;
        case CommandLineTokenKind::Ignored: break;
        }
    }
}

void CLumApp::AdoptShellServer(std::unique_ptr<CSingleInstance> server) { m_shellServer = std::move(server); }

void CLumApp::StartShellServer() {
    if (!m_shellServer)
        m_shellServer = std::make_unique<CSingleInstance>();
    m_shellServer->SetHandler([this](const std::string& command) { OnDDECommand(command); });
    m_shellServer->Listen(CSingleInstance::ServerName(m_profile.Path()));
}

int CLumApp::ExitInstance() {
    if (m_shellServer)
        m_shellServer->Close();
    m_recentFiles.Save(m_profile);
    if (m_previewPages != 0)
        m_profile.WriteInt(kStdSection, kPreviewPagesKey, m_previewPages);
    SaveSettings(m_profile);
    // Settings that did not reach the disk go with this program: it says so, once.
    if (FileError cause = m_profile.TakeWriteFailure(); cause != FileError::None)
        ReportSaveFailure(m_profile.Path(), cause);
    return 0;
}

bool CLumApp::OnDDECommand(const std::string& command) {
    std::optional<ShellCommand> request = ParseShellCommand(command);
    if (!request || !m_mainFrame)
        return false;
    if (request->verb == ShellVerb::Goto) {
        CLumDoc* doc = m_documents->FindDocument(m_lastHandedOver);
        if (doc)
            OpenFromOutside(doc->PathName(), false, request->line, request->column);
        return doc != nullptr;
    }
    CLumDoc* doc = OpenFromOutside(request->path, request->verb == ShellVerb::Open);
    m_lastHandedOver = doc ? doc->PathName() : std::string();
    if (!m_mainFrame->isVisible())
        m_mainFrame->show();
    m_mainFrame->raise();
    m_mainFrame->activateWindow();
    if (request->verb == ShellVerb::Print)
        RouteShellPrint();
    return true;
}

// m_shellPrint is true just while the command is being routed, so IsShellPrint() can tell the
// print code that the request came from outside.
void CLumApp::RouteShellPrint() {
    m_shellPrint = true;
    m_mainFrame->Router().Route(cmd::kPrint);
    m_shellPrint = false;
}

CLumDoc* CLumApp::OpenDocumentFile(const std::string& path) {
    CLumDoc* doc = m_documents->OpenDocumentFile(path);
    if (doc)
        m_recentFiles.Add(doc->PathName());
    return doc;
}

// A missing file becomes a new named document if mayCreate is set and its folder exists. The
// is_symlink test is needed because exists() follows links: a link whose target is missing would
// otherwise count as a free name. Lines of 0 or less move nothing; a 64-bit line such as
// 5000000000 is cut to 2147483647 before the narrowing cast.
CLumDoc* CLumApp::OpenFromOutside(const std::string& path, bool mayCreate, long line, long column) {
    CLumDoc* doc = nullptr;
    std::error_code error;
    const std::filesystem::path name(DocumentPathKey(path));
    if (mayCreate && !std::filesystem::exists(name, error) && !std::filesystem::is_symlink(name, error) &&
        std::filesystem::is_directory(name.parent_path(), error))
        doc = m_documents->NewNamedDocument(name.string());
    else
        doc = OpenDocumentFile(path);
    if (doc && line > 0) {
        const std::vector<CLumView*>& views = DocViews::ViewsOf(doc);
        if (!views.empty())
            views.front()->GotoLineAndColumn(static_cast<std::int32_t>(std::min<long>(line, INT32_MAX)),
                                             static_cast<std::int32_t>(std::min<long>(column, INT32_MAX)));
    }
    return doc;
}

CLumDoc* CLumApp::NewDocument() { return m_documents->NewDocument(); }

QPrinter& CLumApp::Printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void CLumApp::AddCommandTarget(ICommandTarget* target) { m_targets.push_back(target); }

// The list does not own its targets: one must be removed before it is destroyed, or CommandChain
// would pass on a dangling pointer.
void CLumApp::RemoveCommandTarget(ICommandTarget* target) { std::erase(m_targets, target); }

// --- the splash window ---

void CLumApp::ShowSplash() {
    auto* splash = new CSplashWindow;
    splash->show();
    splash->repaint();
    m_pSplash = splash;
    qApp->installEventFilter(this);
}

void CLumApp::CloseSplash(bool thenTips) {
    if (!m_pSplash)
        return;
    qApp->removeEventFilter(this);
    m_pSplash->hide();
    m_pSplash->deleteLater();
    m_pSplash = nullptr;
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_mainFrame)
        m_mainFrame->update();
    // The tips come once the key or click that closed the splash has been handled.
    if (thenTips && TipsShownAtStartup(m_profile))
        QMetaObject::invokeMethod(this, &CLumApp::ShowTips, Qt::QueuedConnection);
}

void CLumApp::OnIdle() {
    if (m_pSplash && NowMs() - m_splashStart >= kSplashMs)
        CloseSplash(true);
}

bool CLumApp::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (!m_pSplash)
            break;
        if (watched == m_pSplash)
            m_splashStart -= kSplashMs;  // the next idle turn closes it
        else if (watched->isWidgetType())
            CloseSplash(true);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CLumApp::ShowTips() {
    if (g_appHooks.showTips)
        g_appHooks.showTips();
}

}  // namespace lum
