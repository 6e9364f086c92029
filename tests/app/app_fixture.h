#pragma once
// A started program for GUI tests: the application object with its main window on a fresh
// profile, with message boxes and file choosers answered from queues, and everything the
// program writes outside (desktop entry, instance socket, current directory) kept in a
// folder of the test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lum_app.h"
#include "services/command_target.h"
#include "support/recording_ui.h"
#include "support/scripted_file_chooser.h"
#include "support/temp_dir.h"

namespace lum::test {

// A command target that takes the commands it is given and records them.
class RecordingTarget final : public ICommandTarget {
public:
    explicit RecordingTarget(std::vector<int> ids) : m_ids(std::move(ids)) {}
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

    std::vector<int> received;
    // Called when a command is received, with what the program shows at that moment.
    std::function<void(int id)> onCommand;

private:
    std::vector<int> m_ids;
};

class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    // Writes the profile the program starts with.
    void WriteProfile(const std::string& text);
    // Starts the program with the command line args; false when start-up failed.
    bool Start(const std::vector<std::string>& args = {});
    // Closes the main window (documents are closed unsaved) and runs the exit step.
    void Exit();

public:
    // Runs the event loop until done() holds or timeoutMs passed; returns done().
    static bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    static void ProcessEvents();

protected:
    // A file in the test's folder with the given bytes; its path.
    std::string MakeFile(const std::string& name, const std::string& bytes);
    std::string ProfileText() const;

    CMainFrame& Frame() { return *app->MainFrame(); }
    // The path of every open document, in the order they were opened.
    std::vector<std::string> Paths();
    bool Route(int id);

    TempDir dir;
    ScopedEnv profileEnv;
    ScopedEnv systemProfileEnv;
    ScopedEnv dataHomeEnv;
    ScopedEnv runtimeEnv;
    ScopedEnv stateHomeEnv;
    RecordingUi ui;
    ScriptedFileChooser chooser;
    std::unique_ptr<CLumApp> app;

private:
    std::string m_startDir;
    bool m_exited = false;
};

}  // namespace lum::test
