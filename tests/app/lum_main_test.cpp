// The lum program itself: a start with files for a running instance hands them over and
// ends; a start on its own with /p opens, prints and ends by itself.
#include <QProcess>
#include <QProcessEnvironment>

#include "app/doc_manager.h"
#include "app_fixture.h"
#include "text/lum_doc.h"

namespace lum::test {
namespace {

class LumProgramTest : public AppTest {
protected:
    // Runs lum with args while this process goes on serving its own event loop.
    int RunLum(const QStringList& args, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess lum;
        lum.setProcessEnvironment(environment);
        lum.start(LUM_BINARY, args);
        if (!lum.waitForStarted(5000)) return -1;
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

TEST_F(LumProgramTest, AStartOnItsOwnWithSlashPEndsByItself) {
    std::string a = MakeFile("a.c", "int a;\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUM_INI", QString::fromStdString(dir.File("OTHER.INI")));
    EXPECT_EQ(RunLum({"/NOSPLASH", "/p", QString::fromStdString(a)}, environment), 0);
    EXPECT_NE(ReadFileBytes(dir.File("OTHER.INI")).find("[Recent File List]\nFile1=" + a), std::string::npos)
        << "the program ran its exit step";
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

}  // namespace
}  // namespace lum::test
