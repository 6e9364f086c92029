#pragma once
// What the document tests share: a document filled with a text and the options the
// primitives read set to known values (DocFixture); a folder, a scripted user, a recording
// host, and the Backup setting put back afterwards (DocTest).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <string>

#include "settings/options.h"
#include "support/recording_host.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "text/lum_doc.h"

namespace lum::test {

class DocFixture : public ::testing::Test {
protected:
    DocFixture() { g_options = COptions(); }
    ~DocFixture() override { g_options = COptions(); }

    void SetText(std::string_view text) {
        ASSERT_TRUE(doc.Buffer().Assign(text));
        doc.SetModifiedFlag(false);
    }
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }

    CLumDoc doc;
};

class DocTest : public ::testing::Test {
protected:
    DocTest() : m_backup(g_options.m_backup) { g_options.m_backup = false; }
    ~DocTest() override { g_options.m_backup = m_backup; }

    // Writes bytes to name in the folder and loads it into doc.
    std::string Load(const std::string& name, std::string_view bytes) {
        std::string path = dir.File(name);
        WriteFileBytes(path, bytes);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        return path;
    }
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }
    // The text of the one message shown so far, or "" when none (or several) were shown.
    std::string OnlyMessage() const { return ui.messages.size() == 1 ? ui.messages[0].text : ""; }

    TempDir dir;
    // Copies of untitled documents go here, never into the real state folder.
    ScopedEnv stateHome{"XDG_STATE_HOME", dir.File("state")};
    RecordingUi ui;
    RecordingHost host;
    CLumDoc doc{&host};

private:
    bool m_backup;
};

inline void SetModificationTime(const std::string& path, std::time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

inline std::time_t ModificationTime(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim.tv_sec;
}

inline struct stat StatusOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

inline unsigned Permissions(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Saves doc to path over and over in a child process and kills it with SIGKILL after
// delayUs microseconds, as a crash in the middle of some save would.
inline void KillDuringSaves(CLumDoc& doc, const std::string& path, useconds_t delayUs) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;) {
            doc.SetModifiedFlag();
            doc.OnSaveDocument(path);
        }
    }
    ::usleep(delayUs);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace lum::test
