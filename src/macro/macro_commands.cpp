/*
 * Passes the macro commands to the recorder and copies the outcome into the flags that enable the
 * menu. A ready macro with an empty m_macroFile is a recording not yet saved.
 */
#include "macro/macro_commands.h"

#include <cerrno>
#include <cstring>

#include "platform/user_interface.h"

namespace lum {
namespace {

// A file the user chose and the program could not use is worth a word: which and why.
void ShowFileFailure(const char* what, const std::string& path, int cause) {
    ShowMessage(std::string(what) + " " + path + ":\n" + std::strerror(cause), MessageIcon::Exclamation);
}

}  // namespace

void MacroCommands::OnStartStopRecording() {
    MacroState before = m_recorder.State();
    m_recording = m_recorder.StartStopRecording();
    // The earlier state tells the end of a recording from a start that failed, since both leave
    // m_recording false; a failed start keeps the old macro's file name.
    if (m_recording || before == MacroState::Recording) {
        m_macroReady = true;
        m_macroFile.clear();
    }
}

void MacroCommands::OnPlayMacro() {
    if (!m_macroReady)
        return;
    m_recorder.PlayMacro();
    m_recording = m_recorder.IsRecording();
}

bool MacroCommands::SaveMacroAs(const std::string& path) {
    if (!SaveWantsName() || path.empty())
        return false;
    if (!m_recorder.SaveMacro(path)) {
        // errno is passed on directly after the failure, before another call can change it.
        ShowFileFailure(kCannotSaveMacro, path, errno);
        return false;
    }
    m_macroFile = path;
    return true;
}

bool MacroCommands::LoadMacroFrom(const std::string& path) {
    if (path.empty())
        return false;
    if (!m_recorder.LoadMacro(path)) {
        ShowFileFailure(kCannotLoadMacro, path, errno);
        return false;
    }
    m_macroFile = path;
    m_macroReady = true;
    return true;
}

}  // namespace lum
