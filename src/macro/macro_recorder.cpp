/*
 * Holds a fixed table of input events, the state machine that fills and replays it, and its
 * transfer to and from disk. Recording and playing both start from Idle with a hook installed and
 * finish in EndHook, which returns the state to Idle. m_count bounds the records that playback and
 * saving use, and m_next is the playback position. A player alternates CurrentPlaybackEvent, which
 * leaves the position alone, with SkipPlaybackEvent, which advances it.
 */
#include "macro/macro_recorder.h"

#include "platform/disk_file.h"
#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <new>

namespace lum {
namespace {

// Up to limit bytes of the file at path; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadPrefix(const std::string& path, std::size_t limit) {
    // Only a regular file, opened without blocking: a pipe must not stall the program.
    int fd = OpenRegularFileFd(path);
    if (fd < 0)
        return std::nullopt;
    // Sized for the whole limit first and cut to the bytes read at the end; a file shorter than
    // limit is no error.
    std::vector<std::uint8_t> bytes(limit);
    std::size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close() may overwrite errno, and LoadMacro's callers read the cause from it.
            const int cause = errno;
            ::close(fd);
            errno = cause;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace

MacroRecorder::MacroRecorder(IMacroHooks* hooks) : m_hooks(hooks) {}

// The hooks object is not owned and must still exist here if a hook is installed.
MacroRecorder::~MacroRecorder() { EndHook(); }

bool MacroRecorder::AllocateTable() {
    if (m_hasTable)
        return true;
    try {
        m_events.assign(kTableRecords, EventMsg{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_hasTable = true;
    return true;
}

void MacroRecorder::EndHook() {
    // The flag is also set when m_hooks is null, hence both tests. Once it is cleared, a repeated
    // call removes nothing twice.
    if (m_hookInstalled && m_hooks)
        m_hooks->RemoveHook();
    m_hookInstalled = false;
    m_state = MacroState::Idle;
}

bool MacroRecorder::StartStopRecording() {
    if (m_state == MacroState::Recording) {
        StopRecording();
        return false;
    }
    if (m_state != MacroState::Idle)
        return false;
    if (m_hooks && !m_hooks->InstallRecordHook())
        return false;
    m_hookInstalled = true;
    // The hook is already in at this point, so a failed allocation has to take it out again.
    if (!AllocateTable()) {
        EndHook();
        return false;
    }
    // The previous macro is given up only now, so a refused hook leaves it playable.
    m_count = 0;
    m_lastOfferRecorded = false;
    m_state = MacroState::Recording;
    return true;
}

void MacroRecorder::StopRecording() {
    // The key that stopped the recording was recorded last; it must not play back. When
    // the table was full or the stop came by mouse, that key was never recorded.
    if (m_lastOfferRecorded && m_count > 0)
        --m_count;
    EndHook();
}

bool MacroRecorder::RecordEvent(const EventMsg& event) {
    if (m_state != MacroState::Recording)
        return false;
    // Cleared before the tests so that a dropped event counts as the last offer too. With 1023
    // records held, the stopping key is refused and StopRecording keeps all 1023.
    m_lastOfferRecorded = false;
    if (IsUnrecordedMouseMessage(event.message) || m_count >= kRecordingLimit)
        return false;
    m_events[m_count++] = event;
    m_lastOfferRecorded = true;
    return true;
}

bool MacroRecorder::PlayMacro() {
    if (m_state == MacroState::Recording) {
        StopRecording();
        return false;
    }
    if (m_state != MacroState::Idle || !m_hasTable || m_count == 0)
        return false;
    // The state is still Idle during this call, so a hook that asked for an event at once would
    // get none; the first request has to come later, for instance through a posted event.
    if (m_hooks && !m_hooks->InstallPlaybackHook())
        return false;
    m_hookInstalled = true;
    m_next = 0;
    m_state = MacroState::Playing;
    return true;
}

std::optional<EventMsg> MacroRecorder::CurrentPlaybackEvent() {
    if (m_state != MacroState::Playing)
        return std::nullopt;
    if (m_next >= m_count) {
        EndHook();
        return std::nullopt;
    }
    return m_events[m_next];
}

void MacroRecorder::SkipPlaybackEvent() {
    if (m_state != MacroState::Playing)
        return;
    // With three records, the third skip makes m_next 3 and removes the hook in the same call.
    if (++m_next >= m_count)
        EndHook();
}

void MacroRecorder::SystemModalOn() {
    // The hook and m_next stay as they are, so playback resumes at the same record.
    if (m_state == MacroState::Playing)
        m_state = MacroState::Paused;
}

void MacroRecorder::SystemModalOff() {
    if (m_state == MacroState::Paused)
        m_state = MacroState::Playing;
}

void MacroRecorder::StopPlayback() {
    if (m_state == MacroState::Playing || m_state == MacroState::Paused)
        EndHook();
}

bool MacroRecorder::SaveMacro(const std::string& path) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_count * kEventRecordSize);
    for (std::size_t i = 0; i < m_count; ++i) {
        EventBytes record = EncodeEvent(m_events[i]);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return SaveBytesSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ==
           FileError::None;
}

bool MacroRecorder::LoadMacro(const std::string& path) {
    // Read before anything is changed, so an unreadable file disturbs neither the table nor a
    // running playback.
    std::optional<std::vector<std::uint8_t>> bytes = ReadPrefix(path, kTableBytes);
    if (!bytes)
        return false;
    if (!AllocateTable()) {
        errno = ENOMEM;
        return false;
    }
    StopPlayback();
    // The division drops an incomplete record at the end: 25 bytes give 2 records. A full table of
    // 1024 can be loaded, one more than can be recorded.
    m_count = bytes->size() / kEventRecordSize;
    for (std::size_t i = 0; i < m_count; ++i)
        m_events[i] = DecodeEvent(bytes->data() + i * kEventRecordSize);
    m_lastOfferRecorded = false;
    return true;
}

void MacroRecorder::FreeMacro() {
    EndHook();
    m_events.clear();
    // clear() alone would keep the memory.
    m_events.shrink_to_fit();
    m_hasTable = false;
    m_count = 0;
    m_next = 0;
}

}  // namespace lum
