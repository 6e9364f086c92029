// File > Send of the running program: the mail program is started with the temporary
// copies attached, the copies hold the documents' current text and are removed when the
// program ends; without mail the commands are grayed and nothing is started.
#include <dirent.h>
#include <sys/stat.h>

#include "app/app_fixture.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "platform/program_launcher.h"
#include "resources/command_ids.h"
#include "text/lum_doc.h"
#include "tools/mail_commands.h"

namespace lum::test {
namespace {

using Words = std::vector<std::string>;

// The fixture points PATH and TEMP at folders inside the test's own directory, so the tests decide
// whether a mail program can be found and can look at every copy that is written. Program starts
// go to a recording launcher, which means the words in started are the evidence and no process
// runs.
class MailCommandsTest : public AppTest {
protected:
    MailCommandsTest() : pathEnv("PATH", dir.File("bin")), tempEnv("TEMP", dir.File("tmp")) {
        ::mkdir(dir.File("bin").c_str(), 0755);
        ::mkdir(dir.File("tmp").c_str(), 0755);
        // SetProgramLauncher hands back the launcher that was in place, and the destructor needs
        // it. Returning true tells the caller that the start succeeded.
        m_previous = SetProgramLauncher([this](const Words& words) {
            started.push_back(words);
            return true;
        });
    }
    // The recording launcher captures this, so it has to be replaced before the fixture's members
    // are gone.
    ~MailCommandsTest() override { SetProgramLauncher(std::move(m_previous)); }

    // PATH names the bin folder alone, so a test that does not call this has no mail program. The
    // file needs its execute bit to count as a program, although its script is not run here.
    void InstallMailProgram() {
        WriteFileBytes(MailProgram(), "#!/bin/sh\nexit 0\n");
        ::chmod(MailProgram().c_str(), 0755);
    }
    std::string MailProgram() const { return dir.File("bin/xdg-email"); }
    // The profile is written before Start, so the program finds the MAPI value when it comes up.
    // The tests use "1" for mail offered and "0" for no mail.
    void StartWithMail(const std::string& mapi, const std::vector<std::string>& args) {
        WriteFileBytes(dir.File("WIN.INI"), "[Mail]\nMAPI=" + mapi + "\n");
        ASSERT_TRUE(Start(args));
    }
    // An action keeps the state of its last update, so the update runs first; otherwise the answer
    // could predate the latest change to the document.
    bool Enabled(int id) {
        Frame().UpdateCommandUi();
        return Frame().Action(id)->isEnabled();
    }
    // The attached files of a start of the mail program.
    static std::vector<std::string> Attached(const Words& words) {
        std::vector<std::string> files;
        // Word 0 is the program, after which flags and files alternate. With {program, --attach,
        // x.c} the loop reads i = 1 and stops at i = 3; the test i + 1 < size keeps words[i + 1]
        // inside the vector.
        for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
            EXPECT_EQ(words[i], "--attach");
            files.push_back(words[i + 1]);
        }
        return files;
    }
    // A path without a slash comes back whole, because npos + 1 wraps to 0.
    static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    ScopedEnv pathEnv;
    ScopedEnv tempEnv;
    std::vector<Words> started;

private:
    ProgramLauncher m_previous;
};

TEST_F(MailCommandsTest, CurrentFileAttachesACopyOfTheChangedTextRemovedWhenTheProgramEnds) {
    InstallMailProgram();
    const std::string a = MakeFile("a.c", "int a;\n");
    StartWithMail("1", {a});
    CLumDoc* doc = Frame().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The insertion is not saved, so the document now differs from its file and the copy shows
    // which of the two was mailed.
    doc->InsertChar(0, 'x', 1);
    ASSERT_TRUE(Enabled(cmd::kMailCurrentFile));
    ASSERT_TRUE(Route(cmd::kMailCurrentFile));

    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].front(), MailProgram());
    const std::vector<std::string> files = Attached(started[0]);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(NameOf(files[0]), "a.c");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // path starts with the TEMP folder.
    EXPECT_EQ(files[0].rfind(dir.File("tmp") + "/", 0), 0u) << files[0];
    EXPECT_EQ(ReadFileBytes(files[0]), "xint a;\n") << "the current text, not the file on disk";
    EXPECT_EQ(ReadFileBytes(a), "int a;\n");
    EXPECT_TRUE(doc->IsModified()) << "the document stays changed";

    Exit();
    EXPECT_TRUE(FileExists(files[0])) << "the mail program may still read it";
    // Exit ends the run but leaves the app object alive. Destroying that object is what removes
    // the copies, so the two steps are checked separately.
    app.reset();
    EXPECT_FALSE(FileExists(files[0]));
    // The folder made for the copy has to go as well, not just the file in it.
    EXPECT_FALSE(FileExists(files[0].substr(0, files[0].rfind('/'))));
}

TEST_F(MailCommandsTest, AllOpenFilesAttachesEveryDocumentKeepingSameNamesApart) {
    InstallMailProgram();
    ::mkdir(dir.File("other").c_str(), 0755);
    const std::string a = MakeFile("a.c", "first\n");
    const std::string otherA = MakeFile("other/a.c", "second\r\n");
    // After this start the active document is an untitled one, which gives the third attachment a
    // document that has no path to take a name from.
    StartWithMail("1", {a, otherA, "/e"});
    CLumDoc* untitled = Frame().ActiveDocument();
    ASSERT_NE(untitled, nullptr);
    untitled->InsertChar(0, 'u', 1);
    ASSERT_TRUE(Route(cmd::kMailAllFiles));

    ASSERT_EQ(started.size(), 1u);
    const std::vector<std::string> files = Attached(started[0]);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(NameOf(files[0]), "a.c");
    EXPECT_EQ(NameOf(files[1]), "a.c");
    EXPECT_EQ(NameOf(files[2]), "Untitled");
    // The names are equal, so the paths can differ only in their folders. In one shared folder the
    // second a.c would overwrite the first.
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(ReadFileBytes(files[0]), "first\n");
    EXPECT_EQ(ReadFileBytes(files[1]), "second\r\n") << "the copy keeps the document's line ends";
    EXPECT_EQ(ReadFileBytes(files[2]), "u");
    Exit();
    app.reset();
    for (const std::string& file : files)
        EXPECT_FALSE(FileExists(file)) << file;
}

TEST_F(MailCommandsTest, WithoutMailOrDocumentsTheCommandsAreGrayedAndNothingIsSent) {
    InstallMailProgram();
    const std::string a = MakeFile("a.c", "int a;\n");
    StartWithMail("0", {a});
    EXPECT_FALSE(Enabled(cmd::kMailCurrentFile));
    EXPECT_FALSE(Enabled(cmd::kMailAllFiles));
    // The command is routed although it is gray, to show that graying is not the only thing that
    // keeps mail from being started.
    Route(cmd::kMailAllFiles);
    EXPECT_TRUE(started.empty());
    Exit();

    // The second start has mail switched on but no document, so the gray commands now come from
    // the missing documents alone.
    StartWithMail("1", {});
    EXPECT_FALSE(Enabled(cmd::kMailCurrentFile));
    EXPECT_FALSE(Enabled(cmd::kMailAllFiles)) << "nothing to attach";
    Exit();
}

TEST_F(MailCommandsTest, WithoutTheMailProgramNothingIsStartedAndNoCopyIsLeft) {
    const std::string a = MakeFile("a.c", "int a;\n");
    StartWithMail("1", {a});
    // The command is enabled by the profile, not by a search for the program. That is why the
    // routes below reach the point where the mail program is missing.
    ASSERT_TRUE(Enabled(cmd::kMailCurrentFile)) << "the profile offers mail";
    Route(cmd::kMailCurrentFile);
    Route(cmd::kMailAllFiles);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(ui.messages.empty()) << "a missing mail program is not reported";
    DIR* temp = ::opendir(dir.File("tmp").c_str());
    ASSERT_NE(temp, nullptr);
    int entries = 0;
    // Names that begin with a dot are passed over, which leaves out "." and ".." but would also
    // hide a dot file.
    while (dirent* entry = ::readdir(temp))
        entries += entry->d_name[0] != '.';
    ::closedir(temp);
    EXPECT_EQ(entries, 0) << "nothing was written to TEMP";
}

}  // namespace
}  // namespace lum::test
