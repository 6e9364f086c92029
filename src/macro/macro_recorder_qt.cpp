#include "macro/macro_recorder_qt.h"

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QWidget>

#include "platform/file_chooser.h"
#include "resources/command_ids.h"
#include "services/app_services.h"
#include "services/command_target.h"

namespace lum {
namespace {

// The event that makes the recorder deliver the next recorded event.
const QEvent::Type kPlayStepEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Mouse-button messages of the journal: down, up and double click of each button.
struct ButtonMessages {
    Qt::MouseButton button;
    std::uint16_t down;
    std::uint16_t up;
    std::uint16_t doubleClick;
};

constexpr ButtonMessages kButtonMessages[] = {
    {Qt::LeftButton, 513, 514, 515},
    {Qt::RightButton, 516, 517, 518},
    {Qt::MiddleButton, 519, 520, 521},
};

std::vector<FileFilter> MacroFilters() { return {{kMacroFilterName, kMacroFilterPattern}}; }

KeyCommandLookup& Lookup() {
    static KeyCommandLookup lookup;
    return lookup;
}

std::uint32_t NowMs() { return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace

void SetKeyCommandLookup(KeyCommandLookup lookup) { Lookup() = std::move(lookup); }

CMacroRecorderQt::CMacroRecorderQt(QObject* parent, IAppServices* app) : QObject(parent), m_app(app) {}

std::optional<int> CMacroRecorderQt::CommandOfKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers) const {
    if (!Lookup() || !m_app)
        return std::nullopt;
    return Lookup()(receiver, key, modifiers);
}

CMacroRecorderQt::~CMacroRecorderQt() { m_recorder.FreeMacro(); }

// --- hooks ---

bool CMacroRecorderQt::InstallFilter() {
    if (!QCoreApplication::instance())
        return false;
    if (!m_filterInstalled)
        QCoreApplication::instance()->installEventFilter(this);
    m_filterInstalled = true;
    m_lastType = QEvent::None;
    m_lastReceiver = nullptr;
    return true;
}

bool CMacroRecorderQt::InstallRecordHook() { return InstallFilter(); }

bool CMacroRecorderQt::InstallPlaybackHook() {
    if (!InstallFilter())
        return false;
    m_keyboard = PlaybackKeyboard();
    PostPlayStep();
    return true;
}

void CMacroRecorderQt::RemoveHook() {
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_filterInstalled = false;
}

// --- recording ---

bool CMacroRecorderQt::IsPropagation(QObject* watched, QEvent::Type type, std::uint64_t time, int code) {
    auto* widget = static_cast<QWidget*>(watched);
    const bool again = type == m_lastType && time == m_lastTime && code == m_lastCode && m_lastReceiver &&
                       widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver);
    m_lastType = type;
    m_lastTime = time;
    m_lastCode = code;
    m_lastReceiver = widget;
    return again;
}

void CMacroRecorderQt::OfferKey(QObject* watched, const QKeyEvent& event) {
    // The keyboard repeats a held key as release and press; the journal knows only the
    // repeated press.
    if (event.isAutoRepeat() && event.type() == QEvent::KeyRelease)
        return;
    if (IsPropagation(watched, event.type(), event.timestamp(), event.key()))
        return;
    if (std::optional<int> command = CommandOfKey(watched, event.key(), event.modifiers())) {
        // The press is the command; its release is nothing of its own.
        if (event.type() == QEvent::KeyPress)
            m_recorder.RecordEvent(
                {kWmCommand, static_cast<std::uint16_t>(*command), 0, static_cast<std::uint32_t>(event.timestamp())});
        return;
    }
    for (const EventMsg& record : RecordsForKeyEvent(event))
        m_recorder.RecordEvent(record);
}

void CMacroRecorderQt::OfferMouse(QObject* watched, const QMouseEvent& event) {
    if (IsPropagation(watched, event.type(), event.timestamp(), event.button()))
        return;
    for (const ButtonMessages& messages : kButtonMessages) {
        if (messages.button != event.button())
            continue;
        const std::uint16_t message = event.type() == QEvent::MouseButtonPress     ? messages.down
                                      : event.type() == QEvent::MouseButtonRelease ? messages.up
                                                                                   : messages.doubleClick;
        const QPoint at = event.globalPosition().toPoint();
        // Left and right buttons are offered too: the recorder drops them, and then knows
        // that a click, not a key, ended the recording.
        m_recorder.RecordEvent({message, static_cast<std::uint16_t>(at.x()), static_cast<std::uint16_t>(at.y()),
                                static_cast<std::uint32_t>(event.timestamp())});
    }
}

void CMacroRecorderQt::OfferShortcut(const QShortcutEvent& event) {
    // A key that triggers a shortcut of the window never reaches a widget; its press is
    // input all the same (F11 in the search box stops the recording and must be dropped).
    if (event.key().isEmpty())
        return;
    const QKeyCombination combination = event.key()[0];
    m_lastType = QEvent::None;
    if (std::optional<int> command = CommandOfKey(nullptr, combination.key(), combination.keyboardModifiers())) {
        m_recorder.RecordEvent({kWmCommand, static_cast<std::uint16_t>(*command), 0, NowMs()});
        return;
    }
    for (const EventMsg& record :
         RecordsForKey(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), QString(), false, NowMs()))
        m_recorder.RecordEvent(record);
}

bool CMacroRecorderQt::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool button =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    // A composed character or an input method's text reaches the widget as its commit.
    if (type == QEvent::InputMethod && m_recorder.State() == MacroState::Recording && watched->isWidgetType()) {
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!commit.isEmpty() && !IsPropagation(watched, type, static_cast<std::uint32_t>(NowMs()), 0))
            for (const EventMsg& record : RecordsForText(commit, static_cast<std::uint32_t>(NowMs())))
                m_recorder.RecordEvent(record);
        return false;
    }
    if (type == QEvent::Shortcut) {
        if (m_recorder.IsRecording())
            OfferShortcut(*static_cast<QShortcutEvent*>(event));
        return false;
    }
    // Only input from the person: the posted events of a playback are not spontaneous.
    if (!(key || button) || !watched->isWidgetType() || !event->spontaneous())
        return false;
    if (m_recorder.State() != MacroState::Recording)
        return key;  // while playing, the person's keys wait until the macro is done
    if (key)
        OfferKey(watched, *static_cast<QKeyEvent*>(event));
    else
        OfferMouse(watched, *static_cast<QMouseEvent*>(event));
    return false;
}

// --- playback ---

void CMacroRecorderQt::PostPlayStep() { QCoreApplication::postEvent(this, new QEvent(kPlayStepEvent)); }

void CMacroRecorderQt::customEvent(QEvent* event) {
    if (event->type() == kPlayStepEvent)
        PlayStep();
}

void CMacroRecorderQt::PlayStep() {
    std::optional<EventMsg> record = m_recorder.CurrentPlaybackEvent();
    if (!record)
        return;
    if (record->message == kWmCommand) {
        // Queued like a key, so that a command opening a dialog lets the macro go on into it.
        const int id = record->paramL;
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (m_app && m_app->Router())
                    m_app->Router()->Route(id);
            },
            Qt::QueuedConnection);
    } else if (std::optional<PlaybackKey> key = m_keyboard.KeyFor(*record)) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (target)
            QCoreApplication::postEvent(target,
                                        new QKeyEvent(key->type, key->key, key->modifiers, key->text, key->autoRepeat));
    }
    m_recorder.SkipPlaybackEvent();
    // Posted after the key, so that the key is handled (and may move the focus) before the
    // next one finds its widget.
    if (m_recorder.State() == MacroState::Playing)
        PostPlayStep();
}

// --- commands ---

void CMacroRecorderQt::SaveMacro() {
    if (!m_commands.SaveWantsName())
        return;
    SaveNameRequest request;
    request.title = kSaveMacroTitle;
    request.filters = MacroFilters();
    request.promptOverwrite = true;
    if (std::optional<std::string> path = FileChooser().ChooseSaveName(request))
        m_commands.SaveMacroAs(*path);
}

void CMacroRecorderQt::LoadMacro() {
    OpenNamesRequest request;
    request.title = kLoadMacroTitle;
    request.filters = MacroFilters();
    request.fileMustExist = true;
    std::optional<OpenNamesAnswer> answer = FileChooser().ChooseOpenNames(request);
    if (answer && !answer->paths.empty())
        m_commands.LoadMacroFrom(answer->paths.front());
}

bool CMacroRecorderQt::OnCommand(int id) {
    switch (id) {
    case cmd::kMacroRecord: m_commands.OnStartStopRecording(); return true;
    case cmd::kStopRecording:
        // The stop button only stops; it never starts a recording.
        if (m_commands.CanStop())
            m_commands.OnStartStopRecording();
        return true;
    case cmd::kMacroPlay: m_commands.OnPlayMacro(); return true;
    case cmd::kMacroSave: SaveMacro(); return true;
    case cmd::kMacroLoad: LoadMacro(); return true;
    default: return false;
    }
}

bool CMacroRecorderQt::OnUpdateCommand(CmdUI& ui) {
    switch (ui.id) {
    case cmd::kMacroRecord:
    case cmd::kMacroLoad: ui.enabled = true; return true;
    case cmd::kStopRecording: ui.enabled = m_commands.CanStop(); return true;
    case cmd::kMacroPlay: ui.enabled = m_commands.CanPlay(); return true;
    case cmd::kMacroSave: ui.enabled = m_commands.CanSave(); return true;
    case cmd::kPaneRecording:
        ui.enabled = true;
        ui.text = m_commands.IndicatorText();
        return true;
    default: return false;
    }
}

void InstallMacroRecorder(IAppServices& app) {
    if (app.Owner().findChild<CMacroRecorderQt*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.AddCommandTarget(new CMacroRecorderQt(&app.Owner(), &app));
}

}  // namespace lum
