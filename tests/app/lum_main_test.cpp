// The lum program itself: a start with files for a running instance hands them over and
// ends; a start with /p and no printer says so; --help and --version answer on the terminal.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <sys/stat.h>

#include "platform/user_interface.h"
#include "platform/user_interface_qt.h"

#include "app/doc_manager.h"
#include "app_fixture.h"
#include "print/pdf_fallback.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

class LumProgramTest : public AppTest {
protected:
    // Runs lum with args while this process goes on serving its own event loop.
    int RunLum(const QStringList& args, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
               const QString& workingDirectory = {}) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess lum;
        lum.setProcessEnvironment(environment);
        if (!workingDirectory.isEmpty())
            lum.setWorkingDirectory(workingDirectory);
        lum.start(LUM_BINARY, args);
        if (!lum.waitForStarted(5000))
            return -1;
        if (!ProcessEventsUntil([&] { return lum.state() == QProcess::NotRunning; }, 20000)) {
            lum.kill();
            lum.waitForFinished();
            return -2;
        }
        return lum.exitStatus() == QProcess::NormalExit ? lum.exitCode() : -3;
    }
};

TEST_F(LumProgramTest, AStartWithAFileHandsItToTheRunningInstance) {
    std::string a = MakeFile("hand over.c", "int a;\n");
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(RunLum({QString::fromStdString(a)}), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return app->Documents().FindDocument(a) != nullptr; }));
    EXPECT_EQ(app->Documents().Documents().size(), 1u);
}

// Where nothing could print, /p says so rather than ending as if it had printed. On a
// platform that shows nothing the question gets its negative answer on standard error,
// and the program ends by itself, its exit step done.
TEST_F(LumProgramTest, AStartWithSlashPAndNoPrinterSaysSoAndEndsByItself) {
    if (SystemHasPrinter())
        GTEST_SKIP() << "a printer is set up here; the test prints nothing on it";
    std::string a = MakeFile("a.c", "int a;\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LUM_INI", QString::fromStdString(dir.File("OTHER.INI")));
    QProcess lum;
    lum.setProcessEnvironment(environment);
    lum.start(LUM_BINARY, {"/NOSPLASH", "/p", QString::fromStdString(a)});
    ASSERT_TRUE(lum.waitForStarted(5000));
    ASSERT_TRUE(ProcessEventsUntil([&] { return lum.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(lum.exitCode(), 0);
    EXPECT_NE(lum.readAllStandardError().toStdString().find(kNoPrinterMessage), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir.File("OTHER.INI")).find("[Recent File List]\nFile1=" + a), std::string::npos)
        << "the program ran its exit step";
}

// Answered without a window system: no display and no platform plug-in are given.
TEST_F(LumProgramTest, HelpAndVersionPrintAndEndWithoutAWindow) {
    struct Case {
        QStringList args;
        std::string printed;
    } cases[] = {
        {{"--help"}, "Usage: lum [OPTION...] [FILE...]\n"},
        {{"-h"}, "Usage: lum [OPTION...] [FILE...]\n"},
        {{"a.c", "--help"}, "Usage: lum [OPTION...] [FILE...]\n"},
        {{"--version"}, std::string("lum ") + LUM_VERSION + "\n"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        QProcess lum;
        lum.setProcessEnvironment(environment);
        lum.start(LUM_BINARY, c.args);
        ASSERT_TRUE(lum.waitForFinished(5000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(lum.exitCode(), 0);
        const std::string out = lum.readAllStandardOutput().toStdString();
        EXPECT_TRUE(out.starts_with(c.printed)) << out;
        EXPECT_EQ(lum.readAllStandardError().toStdString(), "");
    }
}

// An unknown option ends the start before anything is opened or written.
TEST_F(LumProgramTest, AnUnknownOptionIsToldOnStandardErrorWithStatusTwo) {
    const std::string profile = dir.File("UNKNOWN.INI");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LUM_INI", QString::fromStdString(profile));
    struct Case {
        QStringList args;
        std::string option;
    } cases[] = {{{"-x"}, "-x"}, {{"--frobnicate"}, "--frobnicate"}, {{"/NOSPLASH", "a.c", "-q"}, "-q"}};
    for (const Case& c : cases) {
        QProcess lum;
        lum.setProcessEnvironment(environment);
        lum.setWorkingDirectory(QString::fromStdString(dir.Path()));
        lum.start(LUM_BINARY, c.args);
        ASSERT_TRUE(lum.waitForFinished(10000)) << c.option;
        EXPECT_EQ(lum.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lum.exitCode(), 2) << c.option;
        EXPECT_EQ(lum.readAllStandardError().toStdString(), "lum: unknown option " + c.option + "; see lum --help\n");
        EXPECT_EQ(lum.readAllStandardOutput().toStdString(), "");
    }
    EXPECT_FALSE(FileExists(profile)) << "nothing was started";
}

// Qt's own options are Qt's; after "--" a word that looks like an option is a file.
TEST_F(LumProgramTest, QtOptionsAndNamesAfterDoubleDashReachTheRunningInstance) {
    ASSERT_TRUE(Start({}));
    const QString here = QString::fromStdString(dir.Path());
    EXPECT_EQ(RunLum({"-platform", "offscreen", "--", "-x"}, QProcessEnvironment::systemEnvironment(), here), 0);
    const std::string dashed = DocumentPathKey(dir.File("-x"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return app->Documents().FindDocument(dashed) != nullptr; }));
    const std::string existing = MakeFile("-y", "y\n");
    EXPECT_EQ(RunLum({"-y"}, QProcessEnvironment::systemEnvironment(), here), 0) << "an existing file of that name";
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return app->Documents().FindDocument(DocumentPathKey(existing)) != nullptr; }));
    EXPECT_EQ(app->Documents().Documents().size(), 2u);
}

TEST_F(LumProgramTest, WithoutLumIniTheProfileIsWrittenInTheUsersConfigFolder) {
    std::string a = MakeFile("a.c", "int a;\n");
    const std::string home = dir.File("home");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LUM_INI");
    environment.remove("LUM_WIN_INI");
    environment.remove("XDG_CONFIG_HOME");
    environment.insert("HOME", QString::fromStdString(home));
    EXPECT_EQ(RunLum({"/NOSPLASH", "/p", QString::fromStdString(a)}, environment), 0);
    EXPECT_NE(ReadFileBytes(home + "/.config/lum/LUM.INI").find("[Recent File List]\nFile1=" + a), std::string::npos)
        << "the folder is made and the profile written there";
    EXPECT_EQ(ReadFileBytes(dir.File("LUM.INI")).find(a), std::string::npos) << "not the test's own profile";
}

// The real message box, answered by a click-free close once it has been up a while: its
// loop runs while the other start goes away and its socket is deleted.
TEST_F(LumProgramTest, AMessageAboutAHandedOverFileOutlivesTheOtherStart) {
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string a = MakeFile("a.c", "int a;\n");
    ASSERT_TRUE(Start({}));
    QtUserInterface boxes;
    IUserInterface* previous = SetUi(&boxes);
    std::vector<std::string> shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(box->text().toStdString());
            box->accept();
        }
    });
    answer.start(300);
    // The program's own loop, as in main(): a nested one's deferred deletions are
    // carried out inside the nested loop then.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first, second;
    for (QProcess* start : {&first, &second})
        start->setProcessEnvironment(environment);
    QEventLoop top;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (app->Documents().FindDocument(a) != nullptr)
            top.quit();
    });
    poll.start(20);
    QTimer::singleShot(10000, &top, &QEventLoop::quit);
    QObject::connect(&first, &QProcess::finished, [&] { second.start(LUM_BINARY, {QString::fromStdString(a)}); });
    first.start(LUM_BINARY, {QString::fromStdString(fifo)});
    top.exec();
    const bool opened = app->Documents().FindDocument(a) != nullptr;
    SetUi(previous);
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown, std::vector<std::string>{fifo + " is not a regular file."});
}

}  // namespace
}  // namespace lum::test
