/*
 * Runs a complete program inside a GUI test and takes it down again. The constructor points the
 * profile and data folders into the test's folder and resets the global hooks before a CLumApp
 * exists. Start then builds and initialises the application, and Exit closes its window but keeps
 * the object for checks. The destructor runs Exit if the test did not, then deletes the
 * application and drains its events.
 */
#include "app_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <unistd.h>
#include <algorithm>

#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "lsp/lsp_client.h"
#include "services/app_hooks.h"
#include "text/lum_doc.h"

namespace lum::test {

bool RecordingTarget::OnCommand(int id) {
    if (std::ranges::find(m_ids, id) == m_ids.end())
        return false;
    received.push_back(id);
    if (onCommand)
        onCommand(id);
    return true;
}

bool RecordingTarget::OnUpdateCommand(CmdUI& ui) { return std::ranges::find(m_ids, ui.id) != m_ids.end(); }

AppTest::AppTest()
    : profileEnv("LUM_INI", dir.File("LUM.INI")),
      systemProfileEnv("LUM_WIN_INI", dir.File("WIN.INI")),
      dataHomeEnv("XDG_DATA_HOME", dir.File("data")),
      runtimeEnv("XDG_RUNTIME_DIR", dir.Path()),
      stateHomeEnv("XDG_STATE_HOME", dir.File("state")) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        m_startDir = cwd;
    g_appHooks = {};
    // No modal tips dialog at start-up; the tips tests clear this to get the real one.
    g_appHooks.showTips = [] {};
    // No language server's reports reach the tests of the other parts; the language
    // server tests allow them again.
    CLspClient::SetServersAllowed(false);
}

AppTest::~AppTest() {
    if (app && !m_exited)
        Exit();
    app.reset();
    ProcessEvents();
    g_appHooks = {};
    // The current directory belongs to the whole process, so a change left here would carry over
    // into the next test.
    if (!m_startDir.empty() && ::chdir(m_startDir.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << m_startDir;
}

void AppTest::WriteProfile(const std::string& text) { WriteFileBytes(dir.File("LUM.INI"), text); }

bool AppTest::Start(const std::vector<std::string>& args) {
    app = std::make_unique<CLumApp>();
    m_exited = false;
    return app->InitInstance(args);
}

void AppTest::Exit() {
    // Set before the closing steps, so the destructor does not run them a second time.
    m_exited = true;
    if (CMainFrame* frame = app->MainFrame()) {
        app->Documents().CloseAllDocuments(false);
        frame->close();
    }
    app->ExitInstance();
}

bool AppTest::ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void AppTest::ProcessEvents() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // processEvents leaves deleteLater objects alone when no outer event loop is running, so their
    // deletion has to be sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string AppTest::MakeFile(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir.File(name), bytes);
    return dir.File(name);
}

std::string AppTest::ProfileText() const { return ReadFileBytes(dir.File("LUM.INI")); }

bool AppTest::Route(int id) { return Frame().Router().Route(id); }

std::vector<std::string> AppTest::Paths() {
    std::vector<std::string> paths;
    for (CLumDoc* doc : app->Documents().Documents())
        paths.push_back(doc->PathName());
    return paths;
}

}  // namespace lum::test
