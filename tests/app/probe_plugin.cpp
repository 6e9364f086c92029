// A Qt plug-in for the tests of the real program. Loaded into lum through Qt's generic
// plug-ins (QT_QPA_GENERIC_PLUGINS=lumprobe with this folder on QT_PLUGIN_PATH), it works
// once the program's event loop runs; it knows nothing of the program but its class names.
//
// It presses the keys that LUM_TEST_KEYS lists and then writes "keys pressed" to standard
// output: a test can then end a program that holds modified documents, or watch what a save
// did. LUM_TEST_KEYS is typed text with key names in angle brackets, "edited <Ctrl+N>draft";
// "<#57600>" triggers the main window's action of command 57600 (the way to reach a command
// when no document window is open). Keys go to the current document window's view.
//
// When LUM_TEST_WINDOWS names a file, it keeps the titles of the document windows there,
// one a line, replaced whenever they change: a test can see which files an instance opened.
#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace {

// How long start-up may take before the keys give up.
constexpr int kPatienceMs = 20000;
constexpr int kPollMs = 20;

QMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

QWidget* CurrentView() {
    QMainWindow* window = MainWindow();
    QMdiArea* area = window ? window->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    if (!sub)
        return nullptr;
    QWidget* first = nullptr;
    for (QWidget* widget : sub->findChildren<QWidget*>()) {
        if (!widget->inherits("lum::CLumView"))
            continue;
        if (widget->hasFocus())
            return widget;
        if (!first)
            first = widget;
    }
    return first;
}

void Press(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(view, &release);
}

// One step of the script: a character, a key in brackets or a command.
struct Step {
    QString text;  // a typed character, or what stood in brackets
    bool named = false;
};

QList<Step> ParseSteps(const QString& script) {
    QList<Step> steps;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const qsizetype close = script[i] == '<' ? script.indexOf('>', i) : -1;
        if (close > i) {
            steps.append({script.mid(i + 1, close - i - 1), true});
            i = close;
        } else {
            steps.append({QString(script[i]), false});
        }
    }
    return steps;
}

QString WindowTitles() {
    QMainWindow* window = MainWindow();
    QMdiArea* area = window ? window->findChild<QMdiArea*>() : nullptr;
    QString titles;
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList())
            titles += sub->windowTitle() + '\n';
    return titles;
}

class Probe final : public QObject {
public:
    Probe(QList<Step> steps, QString windowsFile)
        : m_steps(std::move(steps)), m_keysDone(m_steps.isEmpty()), m_windowsFile(std::move(windowsFile)) {
        m_timer.setInterval(kPollMs);
        connect(&m_timer, &QTimer::timeout, this, &Probe::Tick);
        m_timer.start();
    }

private:
    void Tick() {
        if (!m_keysDone)
            PressKeys();
        if (!m_windowsFile.isEmpty())
            ReportWindows();
    }

    void PressKeys() {
        m_waited += kPollMs;
        while (!m_steps.isEmpty()) {
            if (!TakeStep(m_steps.front())) {
                if (m_waited > kPatienceMs)
                    Finish("keys not pressed: no document window");
                return;
            }
            m_steps.pop_front();
        }
        Finish("keys pressed");
    }

    void ReportWindows() {
        const QString titles = WindowTitles();
        if (titles == m_reported)
            return;
        QSaveFile file(m_windowsFile);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(titles.toUtf8());
        if (file.commit())
            m_reported = titles;
    }

    // False while the program is not ready for the step.
    static bool TakeStep(const Step& step) {
        if (step.named && step.text.startsWith('#')) {
            QMainWindow* window = MainWindow();
            QAction* action = window ? window->findChild<QAction*>("command" + step.text.mid(1)) : nullptr;
            if (!action)
                return false;
            action->trigger();
            return true;
        }
        QWidget* view = CurrentView();
        if (!view)
            return false;
        if (!step.named) {
            const char16_t c = step.text[0].toUpper().unicode();
            Press(view, static_cast<Qt::Key>(c), Qt::NoModifier, step.text);
            return true;
        }
        const QKeyCombination combination = QKeySequence::fromString(step.text, QKeySequence::PortableText)[0];
        Press(view, combination.key(), combination.keyboardModifiers(), QString());
        return true;
    }

    void Finish(const char* word) {
        m_keysDone = true;
        std::printf("%s\n", word);
        std::fflush(stdout);
    }

    QList<Step> m_steps;
    bool m_keysDone;
    QString m_windowsFile;
    QString m_reported;
    QTimer m_timer;
    int m_waited = 0;
};

class ProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe_plugin.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare("lumprobe", Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Probe(ParseSteps(qEnvironmentVariable("LUM_TEST_KEYS")), qEnvironmentVariable("LUM_TEST_WINDOWS"));
    }
};

}  // namespace

#include "probe_plugin.moc"
