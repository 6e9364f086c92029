/*
 * Takes macro commands through recording, playing, saving and loading, and checks after each step
 * what they allow next and what the indicator shows. MacroCommands works on a MacroRecorder that
 * it is given, so the tests look at both: the commands for readiness and file name, the recorder
 * for its state and events. Messages to the user are gathered in ui and files go to a temporary
 * folder. A macro has to be recorded or loaded before it can be played or saved.
 */
#include "macro/macro_commands.h"

#include <gtest/gtest.h>

#include "support/recording_ui.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

class MacroCommandsTest : public ::testing::Test {
protected:
    // Leaves a finished macro that is not saved yet. The closing F11 is recorded like any key, as
    // it would be when the user presses it to stop, but does not end up in the saved macro.
    void RecordKeys(int keys) {
        commands.OnStartStopRecording();
        for (int i = 0; i < keys; ++i)
            recorder.RecordEvent(MakeKeyEvent(kWmKeyDown, 'a', 0, 1, 0));
        recorder.RecordEvent(MakeKeyEvent(kWmKeyDown, 0x7A, 0, 1, 0));  // F11
        commands.OnStartStopRecording();
    }

    test::RecordingUi ui;
    MacroRecorder recorder;
    // Initialised from recorder, which therefore has to be declared above it.
    MacroCommands commands{recorder};
    test::TempDir dir;
};

TEST_F(MacroCommandsTest, NothingIsReadyAtFirst) {
    EXPECT_FALSE(commands.CanPlay());
    EXPECT_FALSE(commands.CanSave());
    EXPECT_FALSE(commands.CanStop());
    EXPECT_STREQ(commands.IndicatorText(), "");
    // Playing with no macro ready must do nothing, so the recorder stays idle.
    commands.OnPlayMacro();
    EXPECT_EQ(recorder.State(), MacroState::Idle);
}

TEST_F(MacroCommandsTest, RecordingShowsRecAndEnablesStop) {
    // A name left from an earlier macro: starting a recording must clear it, or the new macro
    // would count as belonging to the old file.
    commands.m_macroFile = "/old.mac";
    commands.OnStartStopRecording();
    EXPECT_TRUE(commands.m_recording);
    EXPECT_STREQ(commands.IndicatorText(), "REC");
    EXPECT_TRUE(commands.CanStop());
    // Play is enabled during a recording because it then serves to end it, as the call further
    // down shows.
    EXPECT_TRUE(commands.CanPlay());
    EXPECT_TRUE(commands.m_macroFile.empty());

    commands.OnPlayMacro();  // F12 while recording ends it
    EXPECT_FALSE(commands.m_recording);
    EXPECT_STREQ(commands.IndicatorText(), "");
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_TRUE(commands.m_macroReady);
}

TEST_F(MacroCommandsTest, SaveWritesOnceThenDoesNothing) {
    RecordKeys(3);
    ASSERT_TRUE(commands.SaveWantsName());
    std::string path = dir.File("first");
    ASSERT_TRUE(commands.SaveMacroAs(path));
    // Ten bytes for each of the 3 keys; a fourth event, the F11, would have made 40.
    EXPECT_EQ(test::ReadFileBytes(path).size(), 30u);  // no extension added
    EXPECT_EQ(commands.m_macroFile, path);
    EXPECT_FALSE(commands.SaveWantsName());
    // Once saved, the macro has no more to write, so a second save returns false and creates no
    // file.
    EXPECT_FALSE(commands.SaveMacroAs(dir.File("second.mac")));
    EXPECT_FALSE(test::FileExists(dir.File("second.mac")));
}

TEST_F(MacroCommandsTest, FailedSaveCanBeRetried) {
    RecordKeys(1);
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(commands.SaveMacroAs(dir.File("missing/x.mac")));
    ASSERT_EQ(ui.messages.size(), 1u) << "a failed save says so";
    EXPECT_EQ(ui.messages[0].text,
              "Cannot save the macro to " + dir.File("missing/x.mac") + ":\nNo such file or directory");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    // The failure leaves the macro unsaved, so the same recording can be written to another path
    // without being made again.
    EXPECT_TRUE(commands.SaveWantsName());
    EXPECT_TRUE(commands.SaveMacroAs(dir.File("x.mac")));
    EXPECT_EQ(ui.messages.size(), 1u) << "a save that works is quiet";
}

TEST_F(MacroCommandsTest, LoadMakesTheMacroReady) {
    std::string path = dir.File("three.mac");
    // 35 bytes are three events of ten bytes and 5 left over; the incomplete rest is ignored and
    // does not make the load fail.
    test::WriteFileBytes(path, std::string(35, '\x01'));
    ASSERT_TRUE(commands.LoadMacroFrom(path));
    EXPECT_TRUE(commands.CanPlay());
    EXPECT_EQ(commands.m_macroFile, path);
    // A loaded macro already has its file, so saving does not ask for a name.
    EXPECT_FALSE(commands.SaveWantsName());
    EXPECT_EQ(recorder.Count(), 3u);
    commands.OnPlayMacro();
    EXPECT_EQ(recorder.State(), MacroState::Playing);
}

TEST_F(MacroCommandsTest, FailedLoadChangesNothing) {
    EXPECT_FALSE(commands.LoadMacroFrom(dir.File("missing.mac")));
    EXPECT_FALSE(commands.m_macroReady);
    EXPECT_TRUE(commands.m_macroFile.empty());
    ASSERT_EQ(ui.messages.size(), 1u) << "a failed load says so";
    EXPECT_EQ(ui.messages[0].text,
              "Cannot load the macro from " + dir.File("missing.mac") + ":\nNo such file or directory");
    // A folder exists but cannot be read as a macro, so the message gives a different reason.
    EXPECT_FALSE(commands.LoadMacroFrom(dir.Path()));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "Cannot load the macro from " + dir.Path() + ":\nIs a directory");
}

TEST_F(MacroCommandsTest, StartThatFailsLeavesStateAlone) {
    // Hooks that refuse to be installed, so that the recorder cannot start.
    class RefusingHooks final : public IMacroHooks {
        bool InstallRecordHook() override { return false; }
        bool InstallPlaybackHook() override { return false; }
        void RemoveHook() override {}
    } hooks;
    MacroRecorder refusing(&hooks);
    MacroCommands refused(refusing);
    refused.OnStartStopRecording();
    EXPECT_FALSE(refused.m_recording);
    EXPECT_FALSE(refused.m_macroReady);
    EXPECT_STREQ(refused.IndicatorText(), "");
}

}  // namespace
}  // namespace lum
