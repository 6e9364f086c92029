#pragma once
// The main window's side of the macro recorder: the four Macro menu commands, the stop
// button and the "REC" indicator, with the state they are enabled by. The GUI runs the
// file dialogs and passes the chosen paths in.

#include <cstdint>
#include <string>

#include "macro/macro_recorder.h"

namespace lum {

inline constexpr const char* kRecIndicatorText = "REC";
inline constexpr const char* kSaveMacroTitle = "Save Macro as";
inline constexpr const char* kLoadMacroTitle = "Load Macro";
inline constexpr const char* kCannotSaveMacro = "Cannot save the macro to";
inline constexpr const char* kCannotLoadMacro = "Cannot load the macro from";
inline constexpr const char* kMacroFilterName = "Macro files (*.mac)";
inline constexpr const char* kMacroFilterPattern = "*.mac";

class MacroCommands {
public:
    explicit MacroCommands(MacroRecorder& recorder) : m_recorder(recorder) {}

    // cmd::kMacroRecord and cmd::kStopRecording.
    void OnStartStopRecording();
    // Play: while recording it only ends the recording.
    void OnPlayMacro();
    // Save macro acts only on a fresh recording not yet saved; the GUI asks for a
    // name only when this is true.
    bool SaveWantsName() const { return m_macroReady && m_macroFile.empty(); }
    // Saves to path (no extension is added). The macro counts as saved to path only when
    // the file was written, so that a failed save can be retried; a failure is shown with
    // the file and its cause.
    bool SaveMacroAs(const std::string& path);
    // Load macro with the chosen path; a file that cannot be read changes nothing and
    // is shown with its cause.
    bool LoadMacroFrom(const std::string& path);

    bool CanPlay() const { return m_macroReady; }
    bool CanSave() const { return m_macroReady; }
    bool CanStop() const { return m_recording; }
    const char* IndicatorText() const { return m_recording ? kRecIndicatorText : ""; }

    bool m_recording = false;
    bool m_macroReady = false;
    std::string m_macroFile;

private:
    MacroRecorder& m_recorder;
};

}  // namespace lum
