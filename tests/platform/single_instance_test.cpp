// The channel between starts: the folder its socket lives in, the name the first start
// takes, and connections that send more than a request can hold.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/instance_folder.h"
#include "platform/instance_lock.h"
#include "platform/request_reader.h"
#include "platform/single_instance.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Server and client run in the test's own thread, so nothing arrives unless events are processed
// here. The condition is asked once more after the time is up, so that a success in the last round
// still counts.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A path without a slash comes back whole, because substr then runs to the end.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The folder's own status, not that of what a link leads to.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    // Zero stands for a path that cannot be read; it equals no expected mode, as those carry the
    // folder bit.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The user's temporary and home folders in a test folder, and no runtime folder.
class InstanceFolderTest : public ::testing::Test {
protected:
    // Declared first because the members below take their paths from it when they are built.
    TempDir dir;
    ScopedEnv temp{"TEMP", dir.File("tmp")};
    ScopedEnv home{"HOME", dir.File("home")};
    // The constructor body runs after the members are built, so the tests start with this variable
    // and the runtime one unset rather than empty.
    ScopedEnv state{"XDG_STATE_HOME", ""};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", ""};
    // The two places a test may expect: user id 1000 gives tmp/lum-1000, and the state folder
    // under home is the fallback when something unsuitable stands at that name.
    const std::string ownTemporary = dir.File("tmp/lum-" + std::to_string(::getuid()));
    const std::string ownState = dir.File("home/.local/state/lum");

    InstanceFolderTest() {
        ::mkdir(dir.File("tmp").c_str(), 01777);
        ::mkdir(dir.File("home").c_str(), 0700);
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
};

TEST_F(InstanceFolderTest, TheRuntimeFolderIsTakenOnlyWhenItIsPrivateAndTheUsersOwn) {
    ASSERT_EQ(::mkdir(dir.File("private").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("open").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(dir.File("private").c_str(), dir.File("link").c_str()), 0);
    struct Case {
        std::optional<std::string> runtime;  // nullopt: not set
        std::string chosen;
    } cases
        [] =
            {
                {std::nullopt, ownTemporary},
                {"", ownTemporary},
                {dir.File("private"), dir.File("private")},
                {dir.File("open"), ownTemporary},  // others may enter it
                {dir.File("link"), ownTemporary},  // a link, whoever may change where it leads
                {dir.File("missing"), ownTemporary},
                {"private", ownTemporary},  // relative: another start elsewhere would not find it
            };
    for (const Case& c : cases) {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // Nothing else in the loop makes a folder, so this call alone must leave the chosen one in
        // place for the check of its mode.
        const std::string name = CSingleInstance::ServerName(dir.File("LUM.INI"));
        EXPECT_EQ(FolderOf(name), c.chosen) << c.runtime.value_or("unset");
        // Compares the type bits along with the permissions, so a link or a file in the folder's
        // place fails too.
        EXPECT_EQ(ModeOf(FolderOf(name)), static_cast<mode_t>(S_IFDIR | 0700)) << name;
        EXPECT_TRUE(name.ends_with(".socket")) << name;
    }
}

TEST_F(InstanceFolderTest, AFolderInTheTemporaryFolderThatIsNotTheUsersOwnIsPassedOver) {
    ASSERT_EQ(::mkdir(dir.File("elsewhere").c_str(), 0700), 0);
    // A folder of the user's with mode 0777 is still chosen but must come back as 0700. A link or
    // a file is neither followed nor replaced; the choice moves on to the state folder. The chmod
    // is there because the umask cuts the mode given to mkdir, 0777 to 0755 under 022.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string chosen;
    } cases[] = {
        {"missing", [] {}, ownTemporary},
        {"the user's, open to others",
         [&] { ::mkdir(ownTemporary.c_str(), 0777), ::chmod(ownTemporary.c_str(), 0777); }, ownTemporary},
        {"a link to a folder of the user's", [&] { ::symlink(dir.File("elsewhere").c_str(), ownTemporary.c_str()); },
         ownState},
        {"a file", [&] { test::WriteFileBytes(ownTemporary, ""); }, ownState},
    };
    // Clears what the case before left: rmdir takes a folder, unlink a link or a file, and the
    // call that does not fit merely fails.
    for (const Case& c : cases) {
        ::rmdir(ownTemporary.c_str());
        ::unlink(ownTemporary.c_str());
        c.make();
        EXPECT_EQ(InstanceFolder(), c.chosen) << c.what;
        EXPECT_EQ(ModeOf(c.chosen), static_cast<mode_t>(S_IFDIR | 0700)) << c.what;
    }
    EXPECT_EQ(ModeOf(dir.File("elsewhere")), static_cast<mode_t>(S_IFDIR | 0700)) << "what the link leads to is left";
}

TEST_F(InstanceFolderTest, AFolderOfAnotherUserInTheTemporaryFolderIsPassedOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to give a folder to another user";
    // The mode is the 0700 a good folder would have, so the owner is the only reason left for
    // passing it over.
    ASSERT_EQ(::mkdir(ownTemporary.c_str(), 0700), 0);
    ASSERT_EQ(::chown(ownTemporary.c_str(), 65534, 65534), 0);
    EXPECT_EQ(InstanceFolder(), ownState);
}

// What stood at the predictable name in the temporary folder (here a folder with a file in
// it, which nobody may remove in the program's place, as another user's file) stops nothing.
TEST_F(InstanceFolderTest, ANameTakenAtTheOldPlaceInTheTemporaryFolderDoesNotStopTheInstance) {
    const std::string profile = dir.File("LUM.INI");
    const std::string name = CSingleInstance::ServerName(profile);
    // The same file name placed directly in tmp, one level above the private folder:
    // tmp/lum-1000/x.socket becomes tmp/x.socket.
    const std::string oldName = dir.File("tmp/") + name.substr(name.rfind('/') + 1);
    test::WriteFileBytes(oldName + "/someone else's", "");
    CSingleInstance server;
    std::vector<std::string> received;
    server.SetHandler([&](const std::string& request) { received.push_back(request); });
    ASSERT_TRUE(server.Listen(name));
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(/a)"}));
    // The handler is called while events are processed, so its result is waited for here.
    EXPECT_TRUE(ProcessEventsUntil([&] { return received.size() == 1; }));
}

TEST(SingleInstanceNameTest, OneStartHoldsTheNameUntilItEndsHoweverItEnds) {
    TempDir dir;
    const std::string name = dir.File("lum.socket");
    {
        // Two objects in one process count as two holders. The second may not listen either,
        // although the first has only taken the name and never listened. Both go at the end of the
        // block, which frees the name for the child below.
        CSingleInstance first;
        CSingleInstance second;
        EXPECT_TRUE(first.TakeName(name));
        EXPECT_TRUE(first.TakeName(name)) << "taken again by its holder";
        EXPECT_FALSE(second.TakeName(name));
        EXPECT_FALSE(second.Listen(name));
    }
    // The child writes a byte once it has the lock, and the parent's read waits for it, so the
    // parent cannot try the name too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child locks lum.lock directly while the parent asks for lum.socket: the lock file of
        // a name has .lock in place of .socket. It leaves by _exit so that the copied test program
        // runs no cleanup.
        InstanceLock lock;
        if (!lock.TryTake(dir.File("lum.lock")))
            ::_exit(1);
        (void)::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    CSingleInstance later;
    EXPECT_FALSE(later.TakeName(name)) << "held by another process";
    EXPECT_FALSE(later.HandOverToHolder(name, {"open(/a)"}, 100)) << "the holder never listens";
    // A false from HandOverToHolder has two meanings, and HoldsName tells them apart: here the
    // holder lives but did not answer in time, so the caller has not become the holder.
    EXPECT_FALSE(later.HoldsName());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL let the child release nothing itself, and waitpid made sure it had ended, so its end
    // alone must have freed the name. This time the caller takes the name over.
    EXPECT_FALSE(later.HandOverToHolder(name, {"open(/a)"}, 10000)) << "no holder: nothing handed over";
    EXPECT_TRUE(later.HoldsName()) << "the name of a holder that was killed is free";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SingleInstanceConnectionTest, AConnectionSendingMoreThanARequestHoldsIsDroppedAndTheNextIsServed) {
    TempDir dir;
    const std::string name = dir.File("lum.socket");
    CSingleInstance server;
    std::vector<std::string> received;
    server.SetHandler([&](const std::string& request) { received.push_back(request); });
    ASSERT_TRUE(server.Listen(name));
    QLocalSocket flood;
    flood.connectToServer(QString::fromStdString(name));
    // Connecting succeeds without the server's events being processed, because the system queues
    // the connection for a listening socket.
    ASSERT_TRUE(flood.waitForConnected(1000));
    const std::string piece(64 * 1024, 'x');
    // Twice the limit without a single zero byte, so no request is ever complete and the limit is
    // surely passed.
    for (std::size_t sent = 0; sent < 2 * RequestReader::kMaxRequestBytes; sent += piece.size())
        flood.write(piece.data(), static_cast<qint64>(piece.size()));
    EXPECT_TRUE(ProcessEventsUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }))
        << "the connection is dropped";
    EXPECT_TRUE(received.empty());
    // The refusal belongs to the one connection: the same server must still accept a new one.
    ASSERT_TRUE(CSingleInstance::HandOver(name, {"open(/a)"}));
    EXPECT_TRUE(ProcessEventsUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received, std::vector<std::string>{"open(/a)"});
}

}  // namespace
}  // namespace lum
