#pragma once
// The macro recorder in the running program. While recording, an application-wide event
// filter hands every key and mouse-button event of the program's own windows to the
// recorder; while playing, it keeps the person's own keys away and posts the recorded key
// events, one per turn of the event loop, to the widget with the focus. The filter is
// installed only while recording or playing.
//
// A key press that gives a command where it goes (a key of the keymap in a view, a window
// shortcut) is recorded as that command, not as the key, and played by routing the command:
// a macro recorded under one keymap does the same under another.
//
// The recorder also answers the Macro menu commands, the toolbar's stop button and the
// "REC" pane of the status bar.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

#include "macro/macro_commands.h"
#include "macro/macro_keys_qt.h"
#include "macro/macro_recorder.h"
#include "services/command_target.h"

class QKeyEvent;
class QMouseEvent;
class QShortcutEvent;
class QWidget;

namespace lum {

class IAppServices;

// The command a key press gives at receiver, or nothing when it is no command there (typed
// text, a key of a dialog). receiver is null for a shortcut of the main window.
using KeyCommandLookup = std::function<std::optional<int>(QObject* receiver, int key, Qt::KeyboardModifiers)>;
// Set by the application, which knows the views and the keymap; without it keys stay keys.
void SetKeyCommandLookup(KeyCommandLookup lookup);

class CMacroRecorderQt final : public QObject, public ICommandTarget, private IMacroHooks {
    Q_OBJECT

public:
    explicit CMacroRecorderQt(QObject* parent = nullptr, IAppServices* app = nullptr);
    ~CMacroRecorderQt() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

    const MacroRecorder& Recorder() const { return m_recorder; }
    const MacroCommands& Commands() const { return m_commands; }
    bool FilterInstalled() const { return m_filterInstalled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // IMacroHooks
    bool InstallRecordHook() override;
    bool InstallPlaybackHook() override;
    void RemoveHook() override;

    bool InstallFilter();
    void SaveMacro();
    void LoadMacro();

    // Qt delivers an event that a widget ignores again to its parents; only the first
    // delivery is an input event of its own.
    bool IsPropagation(QObject* watched, QEvent::Type type, std::uint64_t time, int code);
    void OfferKey(QObject* watched, const QKeyEvent& event);
    void OfferMouse(QObject* watched, const QMouseEvent& event);
    void OfferShortcut(const QShortcutEvent& event);

    std::optional<int> CommandOfKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers) const;
    void PostPlayStep();
    void PlayStep();

    IAppServices* m_app = nullptr;  // routes the recorded commands
    MacroRecorder m_recorder{this};
    MacroCommands m_commands{m_recorder};
    PlaybackKeyboard m_keyboard;
    bool m_filterInstalled = false;

    // The input event offered last, to know its deliveries to the parents.
    QEvent::Type m_lastType = QEvent::None;
    std::uint64_t m_lastTime = 0;
    int m_lastCode = 0;
    QPointer<QWidget> m_lastReceiver;
};

// Makes the program's macro recorder and adds it to app's command targets; once per app.
void InstallMacroRecorder(IAppServices& app);

}  // namespace lum
