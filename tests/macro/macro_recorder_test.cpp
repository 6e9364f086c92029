/*
 * Drives a MacroRecorder by hand, without a window system: the tests feed it events through
 * RecordEvent and pull them out again with CurrentPlaybackEvent and SkipPlaybackEvent. A fake set
 * of hooks logs what the recorder asks for and counts what is still installed, so that a test can
 * see whether a hook was left behind. Stopping a recording may drop the last record, because the
 * key that stops it has been recorded by then; many of the expected counts follow from that. The
 * later tests save and load tables as files of ten-byte records and check that failures leave
 * table and folder as they were.
 */
#include "macro/macro_recorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lum {
namespace {

// The keys that stop a recording. The recorder gets their press as an event before it is told to
// stop, so the tests record it first and then call the stop.
constexpr std::uint8_t kVkF11 = 0x7A;
constexpr std::uint8_t kVkF12 = 0x7B;

// Takes the place of the real hooks. It can refuse to install, and it keeps the order of the
// calls.
class FakeHooks final : public IMacroHooks {
public:
    bool InstallRecordHook() override {
        // Logged before the answer is known, so a refused request appears in calls as well.
        calls.push_back("record");
        return allowInstall && Install();
    }
    bool InstallPlaybackHook() override {
        calls.push_back("playback");
        return allowInstall && Install();
    }
    void RemoveHook() override {
        calls.push_back("remove");
        // There is no floor at zero: a removal without an install would show as -1.
        --installed;
    }

    bool allowInstall = true;
    // Installs less removals; a recorder that has become idle must leave 0 here. A refused install
    // does not count, as allowInstall is tested before Install() runs.
    int installed = 0;
    std::vector<std::string> calls;

private:
    bool Install() {
        ++installed;
        return true;
    }
};

EventMsg Down(std::uint8_t vk, std::uint32_t time = 0) { return MakeKeyEvent(kWmKeyDown, vk, 0, 1, time); }
EventMsg Up(std::uint8_t vk, std::uint32_t time = 0) { return MakeKeyEvent(kWmKeyUp, vk, 0, 1, time); }

// Uses the character itself as the virtual key and records a press and a release for it, so "abc"
// adds six records.
void Type(MacroRecorder& recorder, const std::string& keys) {
    for (char c : keys) {
        recorder.RecordEvent(Down(static_cast<std::uint8_t>(c)));
        recorder.RecordEvent(Up(static_cast<std::uint8_t>(c)));
    }
}

// Plays the whole table the way the GUI does and returns what it delivered.
std::vector<EventMsg> PlayAll(MacroRecorder& recorder) {
    std::vector<EventMsg> played;
    // Reading an event does not move on; SkipPlaybackEvent does. The loop ends when no event is
    // offered, which is the case at the end of the table and also while playback is paused.
    while (auto event = recorder.CurrentPlaybackEvent()) {
        played.push_back(*event);
        recorder.SkipPlaybackEvent();
    }
    return played;
}

// The events that Type records for the same keys, with the same time 0, so that the two can be
// compared whole.
std::vector<EventMsg> KeysOf(const std::string& keys) {
    std::vector<EventMsg> events;
    for (char c : keys) {
        events.push_back(Down(static_cast<std::uint8_t>(c)));
        events.push_back(Up(static_cast<std::uint8_t>(c)));
    }
    return events;
}

class MacroRecorderTest : public ::testing::Test {
protected:
    FakeHooks hooks;
    // Declared after hooks and so destroyed before it, which keeps the pointer valid for the
    // recorder's whole life.
    MacroRecorder recorder{&hooks};
    test::TempDir dir;
};

TEST_F(MacroRecorderTest, RecordsTypingButNotTheStoppingKey) {
    ASSERT_TRUE(recorder.StartStopRecording());
    EXPECT_EQ(recorder.State(), MacroState::Recording);
    Type(recorder, "abc");
    // The seventh record. Stopping takes it out again, which leaves the six of "abc".
    recorder.RecordEvent(Down(kVkF11));
    EXPECT_FALSE(recorder.StartStopRecording());
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_EQ(hooks.installed, 0);
    ASSERT_EQ(recorder.Count(), 6u);

    ASSERT_TRUE(recorder.PlayMacro());
    EXPECT_EQ(recorder.State(), MacroState::Playing);
    EXPECT_EQ(PlayAll(recorder), KeysOf("abc"));
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    // Every install is followed by its removal before the next one; the second removal comes from
    // playing to the end.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"record", "remove", "playback", "remove"}));
}

TEST_F(MacroRecorderTest, LeftAndRightMouseAreDroppedMiddleIsKept) {
    recorder.StartStopRecording();
    // Nine messages go in and the last two stay. The F11 recorded after them is dropped by the
    // stop.
    for (int message = 512; message <= 520; ++message)
        recorder.RecordEvent({static_cast<std::uint16_t>(message), 10, 20, 0});
    recorder.RecordEvent(Down(kVkF11));
    recorder.StartStopRecording();
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Record(0).message, 519);
    EXPECT_EQ(recorder.Record(1).message, 520);
}

TEST_F(MacroRecorderTest, PlayWhileRecordingOnlyStops) {
    recorder.StartStopRecording();
    Type(recorder, "x");
    recorder.RecordEvent(Down(kVkF12));
    // False because nothing plays: the call ends the recording and drops the F12 that asked for
    // it, leaving the press and release of "x".
    EXPECT_FALSE(recorder.PlayMacro());
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(hooks.installed, 0);
}

TEST_F(MacroRecorderTest, StoppingByMouseKeepsTheLastKey) {
    recorder.StartStopRecording();
    Type(recorder, "ab");
    // The click is not stored, yet it must count as the last event. Otherwise the stop would take
    // the release of 'b' for the stopping key and leave three records.
    recorder.RecordEvent({513, 0, 0, 0});  // a click on the stop button
    recorder.RecordEvent({514, 0, 0, 0});
    recorder.StartStopRecording();
    EXPECT_EQ(recorder.Count(), 4u);
}

TEST_F(MacroRecorderTest, StoppingAnEmptyRecordingLeavesNoRecords) {
    recorder.StartStopRecording();
    // With nothing recorded there is no last record to drop, and the count must stay at zero.
    recorder.StartStopRecording();
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_FALSE(recorder.PlayMacro());
    EXPECT_EQ(recorder.State(), MacroState::Idle);
}

TEST_F(MacroRecorderTest, RecordingStopsFillingAt1023) {
    recorder.StartStopRecording();
    // The time serves as a serial number. Record 1022 having time 1022 shows that the first 1023
    // events were kept and the later ones ignored.
    for (std::uint32_t i = 0; i < 1100; ++i)
        recorder.RecordEvent(Down('a', i));
    EXPECT_EQ(recorder.Count(), MacroRecorder::kRecordingLimit);
    EXPECT_EQ(recorder.Record(1022).time, 1022u);
    // The table was full, so the stopping key never got in and every record stays.
    EXPECT_FALSE(recorder.RecordEvent(Down(kVkF11)));
    recorder.StartStopRecording();
    EXPECT_EQ(recorder.Count(), MacroRecorder::kRecordingLimit);
}

TEST_F(MacroRecorderTest, HookRefusedLeavesRecorderIdle) {
    hooks.allowInstall = false;
    EXPECT_FALSE(recorder.StartStopRecording());
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_FALSE(recorder.RecordEvent(Down('a')));
    EXPECT_EQ(recorder.Count(), 0u);

    hooks.allowInstall = true;
    recorder.StartStopRecording();
    // No stopping key is recorded, so the stop drops the release and one record stays. The table
    // is thus not empty, and PlayMacro can fail on the hook alone.
    Type(recorder, "a");
    recorder.StartStopRecording();
    hooks.allowInstall = false;
    EXPECT_FALSE(recorder.PlayMacro());
    EXPECT_EQ(recorder.State(), MacroState::Idle);
}

TEST_F(MacroRecorderTest, StartStopDoesNothingWhilePlaying) {
    recorder.StartStopRecording();
    Type(recorder, "ab");
    recorder.StartStopRecording();
    ASSERT_TRUE(recorder.PlayMacro());
    // Both commands are refused during playback, and neither the state nor the table may change.
    EXPECT_FALSE(recorder.StartStopRecording());
    EXPECT_FALSE(recorder.PlayMacro());
    EXPECT_EQ(recorder.State(), MacroState::Playing);
    EXPECT_EQ(recorder.Count(), 3u);  // "a" down, "a" up, "b" down: "b" up was dropped
}

TEST_F(MacroRecorderTest, SystemModalWindowPausesPlayback) {
    recorder.StartStopRecording();
    Type(recorder, "ab");
    recorder.RecordEvent(Down(kVkF11));
    recorder.StartStopRecording();
    recorder.PlayMacro();
    // One of the four records is delivered, so Next() is 1 and three are left for after the pause.
    recorder.SkipPlaybackEvent();

    recorder.SystemModalOn();
    EXPECT_EQ(recorder.State(), MacroState::Paused);
    EXPECT_FALSE(recorder.CurrentPlaybackEvent());
    recorder.SkipPlaybackEvent();  // not fed while paused
    EXPECT_EQ(recorder.Next(), 1u);
    recorder.SystemModalOn();
    EXPECT_EQ(recorder.State(), MacroState::Paused);

    recorder.SystemModalOff();
    EXPECT_EQ(recorder.State(), MacroState::Playing);
    EXPECT_EQ(PlayAll(recorder).size(), 3u);
    // The end of a system modal window must not start an idle recorder playing.
    recorder.SystemModalOff();
    EXPECT_EQ(recorder.State(), MacroState::Idle);
}

TEST_F(MacroRecorderTest, StopPlaybackRemovesTheHook) {
    recorder.StartStopRecording();
    Type(recorder, "ab");
    recorder.StartStopRecording();
    recorder.PlayMacro();
    // Playback is stopped from the paused state, where the hook is still installed and has to go
    // as well.
    recorder.SystemModalOn();
    recorder.StopPlayback();
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_EQ(hooks.installed, 0);
}

TEST_F(MacroRecorderTest, SaveLoadAndPlayReproduceTheEvents) {
    recorder.StartStopRecording();
    for (std::uint32_t i = 0; i < 3; ++i)
        recorder.RecordEvent(MakeKeyEvent(kWmKeyDown, static_cast<std::uint8_t>('a' + i), 0x1E, 1, 1000 + i));
    recorder.RecordEvent(Down(kVkF11));
    recorder.StartStopRecording();
    std::string path = dir.File("keys.mac");
    ASSERT_TRUE(recorder.SaveMacro(path));
    std::string bytes = test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 30u);
    // The first record in little-endian order: message 0x0100, then 0x1E61 with the key 'a' below
    // the scan code, repeat count 1 and time 1000, which is 0x03E8. The length is given because
    // the text starts with a zero byte.
    EXPECT_EQ(bytes.substr(0, 10), std::string("\x00\x01\x61\x1E\x01\x00\xE8\x03\x00\x00", 10));

    // This recorder is given no hooks, and loading and playing must work without them.
    MacroRecorder other;
    ASSERT_TRUE(other.LoadMacro(path));
    ASSERT_EQ(other.Count(), 3u);
    ASSERT_TRUE(other.PlayMacro());
    std::vector<EventMsg> played = PlayAll(other);
    ASSERT_EQ(played.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(played[i], recorder.Record(i));
}

TEST_F(MacroRecorderTest, LoadCountsWholeRecordsOfTheFirst10240Bytes) {
    // A size in bytes and the records it gives: 35 bytes hold three whole records and the odd five
    // are ignored, while 10245 and 50000 are cut to 10240 bytes, or 1024 records. That is one more
    // than a recording may fill.
    struct Case {
        std::size_t size;
        std::size_t records;
    } cases[] = {
        {0, 0}, {9, 0}, {10, 1}, {35, 3}, {10240, 1024}, {10245, 1024}, {50000, 1024},
    };
    for (const Case& c : cases) {
        std::string path = dir.File("m" + std::to_string(c.size) + ".mac");
        std::string bytes(c.size, '\0');
        // Fills record n with the byte n, cut to eight bits, so the last record proves that
        // loading kept the right place: with 35 bytes, record 2 holds twos.
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>(i / 10);
        test::WriteFileBytes(path, bytes);
        ASSERT_TRUE(recorder.LoadMacro(path)) << c.size;
        EXPECT_EQ(recorder.Count(), c.records) << c.size;
        if (c.records > 0) {
            EXPECT_EQ(recorder.Record(c.records - 1).message & 0xFF, (c.records - 1) & 0xFF);
        }
    }
}

TEST_F(MacroRecorderTest, UnreadableFileLeavesTheTable) {
    recorder.StartStopRecording();
    Type(recorder, "ab");
    recorder.StartStopRecording();
    EXPECT_FALSE(recorder.LoadMacro(dir.File("missing.mac")));
    EXPECT_FALSE(recorder.LoadMacro(dir.Path()));  // a folder
    // Four events less the one dropped by the stop; neither failed load may touch them.
    EXPECT_EQ(recorder.Count(), 3u);
}

TEST_F(MacroRecorderTest, SaveFailuresLeaveNoTrace) {
    EXPECT_FALSE(recorder.SaveMacro(dir.File("no/such/folder/x.mac")));
    std::string folder = dir.File("folder.mac");
    // A folder stands where the file should go. The save must fail and leave it a folder.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(recorder.SaveMacro(folder));
    EXPECT_EQ(std::filesystem::directory_entry(folder).is_directory(), true);
    std::size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(MacroRecorderTest, SaveReplacesAnOldFile) {
    std::string path = dir.File("old.mac");
    // Twenty old bytes, all of which must be gone although the new macro has no records.
    test::WriteFileBytes(path, "0123456789ABCDEFGHIJ");
    ASSERT_TRUE(recorder.SaveMacro(path));  // no table yet: nothing to write
    EXPECT_EQ(test::ReadFileBytes(path), "");
}

TEST_F(MacroRecorderTest, LoadDuringPlaybackEndsIt) {
    std::string path = dir.File("one.mac");
    // Ten bytes are one record.
    test::WriteFileBytes(path, std::string(10, '\x01'));
    recorder.StartStopRecording();
    Type(recorder, "abc");
    recorder.StartStopRecording();
    recorder.PlayMacro();
    recorder.SkipPlaybackEvent();
    recorder.SkipPlaybackEvent();
    // Two records have been played by now. Loading must end playback, remove the hook and go back
    // to the start, or the one new record would not be played.
    ASSERT_TRUE(recorder.LoadMacro(path));
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_EQ(hooks.installed, 0);
    ASSERT_TRUE(recorder.PlayMacro());
    EXPECT_EQ(PlayAll(recorder).size(), 1u);
}

TEST_F(MacroRecorderTest, FreeMacroReleasesTheTable) {
    recorder.StartStopRecording();
    Type(recorder, "a");
    // Called in the middle of a recording, so it has to end that and remove the hook as well as
    // give up the table.
    recorder.FreeMacro();
    EXPECT_EQ(recorder.State(), MacroState::Idle);
    EXPECT_EQ(hooks.installed, 0);
    EXPECT_FALSE(recorder.HasTable());
    EXPECT_FALSE(recorder.PlayMacro());
}

}  // namespace
}  // namespace lum
