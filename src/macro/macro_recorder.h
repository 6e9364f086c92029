#pragma once
// The keyboard macro recorder: one table of event records with the state machine that
// fills it while recording and feeds it back while playing.
//
// The recorder does not watch input itself. Whoever owns the input (the GUI's event
// filter) installs itself through IMacroHooks when asked, offers every input event to
// RecordEvent while recording, and while playing takes CurrentPlaybackEvent, delivers it
// and calls SkipPlaybackEvent, one event at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/macro_event.h"

namespace lum {

enum class MacroState : std::int16_t {
    Idle = 0,
    Recording = 1,
    Playing = 2,
    Paused = 3,  // playing, but a system-modal window is up
};

// The input hooks of the platform. At most one is installed at a time.
class IMacroHooks {
public:
    virtual ~IMacroHooks() = default;
    virtual bool InstallRecordHook() = 0;
    virtual bool InstallPlaybackHook() = 0;
    virtual void RemoveHook() = 0;
};

class MacroRecorder {
public:
    static constexpr std::size_t kTableRecords = 1024;
    static constexpr std::size_t kTableBytes = kTableRecords * kEventRecordSize;
    static constexpr std::size_t kRecordingLimit = kTableRecords - 1;

    // hooks may be null: recording and playing then need no installation.
    explicit MacroRecorder(IMacroHooks* hooks = nullptr);
    ~MacroRecorder();
    MacroRecorder(const MacroRecorder&) = delete;
    MacroRecorder& operator=(const MacroRecorder&) = delete;

    MacroState State() const { return m_state; }
    bool IsRecording() const { return m_state == MacroState::Recording; }
    bool HasTable() const { return m_hasTable; }
    std::size_t Count() const { return m_count; }
    std::size_t Next() const { return m_next; }
    const EventMsg& Record(std::size_t index) const { return m_events.at(index); }

    // Starts when idle, stops when recording, does nothing while playing. Returns whether
    // the recorder is recording afterwards; false after a start whose hook or table could
    // not be had.
    bool StartStopRecording();
    // The record hook: appends event unless it is an unrecorded mouse message or the table
    // already holds kRecordingLimit records. Returns whether it was recorded.
    bool RecordEvent(const EventMsg& event);

    // While recording: stops the recording and returns false. Otherwise starts playing a
    // non-empty table from its first record; false when there is nothing to play, playback
    // is already running, or the hook cannot be installed.
    bool PlayMacro();
    // The event to deliver now, while playing (not while paused or idle).
    std::optional<EventMsg> CurrentPlaybackEvent();
    // The current event was delivered: move on; after the last one playback ends.
    void SkipPlaybackEvent();
    void SystemModalOn();
    void SystemModalOff();
    // Ends a playback early (the hook is removed, the recorder is idle).
    void StopPlayback();

    // Writes the Count() records, 10 bytes each, replacing the file only once all were
    // written. False when the file could not be written; it is then unchanged and errno
    // holds the cause.
    bool SaveMacro(const std::string& path) const;
    // Reads up to kTableBytes bytes; Count() becomes bytes read / 10. A playback in
    // progress ends first. False when the file cannot be read; the table is then unchanged
    // and errno holds the cause.
    bool LoadMacro(const std::string& path);
    // Releases the table (at program end).
    void FreeMacro();

private:
    bool AllocateTable();
    void StopRecording();
    void EndHook();

    IMacroHooks* m_hooks;
    MacroState m_state = MacroState::Idle;
    bool m_hookInstalled = false;
    bool m_hasTable = false;
    std::vector<EventMsg> m_events;  // kTableRecords records once the table exists
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    // Whether the event offered last was appended: only then is the last record the key
    // press that stops the recording.
    bool m_lastOfferRecorded = false;
};

}  // namespace lum
