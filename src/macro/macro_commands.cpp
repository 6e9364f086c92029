#include "macro/macro_commands.h"

namespace lum {

void MacroCommands::OnStartStopRecording() {
    MacroState before = m_recorder.State();
    m_recording = m_recorder.StartStopRecording();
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
    if (!m_recorder.SaveMacro(path))
        return false;
    m_macroFile = path;
    return true;
}

bool MacroCommands::LoadMacroFrom(const std::string& path) {
    if (path.empty() || !m_recorder.LoadMacro(path))
        return false;
    m_macroFile = path;
    m_macroReady = true;
    return true;
}

}  // namespace lum
