// Which server serves a file ([Language servers], clangd for C and C++ by default, the
// background index setting), the folder it starts in, file URIs; the restart budget; and
// diagnostics following the document's changes.

#include "lsp/language_servers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "lsp/diagnostic_list.h"
#include "lsp/restart_budget.h"
#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using Words = std::vector<std::string>;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the Profile is made. Each call replaces the file of the one before.
Profile ProfileWith(const test::TempDir& dir, const std::string& text) {
    const std::string path = dir.File("lum.ini");
    std::ofstream(path) << text;
    return Profile(path);
}

TEST(LanguageServersTest, ExtensionsChooseTheirServers) {
    test::TempDir dir;
    // No command means that no server is started for the file, either because its extension is
    // unknown or because the profile sets it to nothing.
    struct Case {
        std::string profile;
        std::string file;
        std::optional<Words> command;
    };
    // The background index switch is added for clangd, also when the profile names it by a full
    // path with its own arguments, but not for other servers. An empty entry turns off its own
    // extension only: "c=" leaves .cpp files served.
    const Words plain = {"clangd", "--background-index=false"};
    const Case cases[] = {
        {"", "/p/a.c", plain},
        {"", "/p/a.cpp", plain},
        {"", "/p/include/a.hpp", plain},
        {"", "/p/a.h", plain},
        {"", "/p/Makefile", std::nullopt},
        {"", "/p/a.py", std::nullopt},
        {"", "/p/README", std::nullopt},
        {"[Language servers]\npy=pylsp --check-parent-process\n", "/p/a.py", Words{"pylsp", "--check-parent-process"}},
        {"[Language servers]\nPY=pylsp\n", "/p/a.py", Words{"pylsp"}},
        {"[Language servers]\nc=\n", "/p/a.c", std::nullopt},
        {"[Language servers]\nc=\n", "/p/a.cpp", plain},
        {"[Language servers]\ncpp=/opt/llvm/bin/clangd-18 -j=2\n", "/p/a.cpp",
         Words{"/opt/llvm/bin/clangd-18", "-j=2", "--background-index=false"}},
        {"[Language servers]\nBackground index=1\n", "/p/a.c", Words{"clangd", "--background-index"}},
        {"[Language servers]\nBackground index=1\npy=pylsp\n", "/p/a.py", Words{"pylsp"}},
    };
    for (const Case& c : cases) {
        const Profile profile = ProfileWith(dir, c.profile);
        EXPECT_EQ(ServerCommandFor(profile, c.file), c.command) << c.profile << c.file;
    }
}

TEST(LanguageServersTest, TheRootIsTheNearestFolderWithACompilationDatabaseOrRepository) {
    test::TempDir dir;
    const std::string top = dir.Path();
    // Parents stand before their children, since mkdir makes one level at a time.
    for (const char* folder : {"/git", "/git/sub", "/git/sub/deep", "/flags", "/flags/src", "/none"})
        ASSERT_EQ(mkdir((top + folder).c_str(), 0700), 0);
    ASSERT_EQ(mkdir((top + "/git/.git").c_str(), 0700), 0);
    // This file lies nearer to /git/sub/deep/a.c than the .git folder above it, so the search must
    // stop at /git/sub and not go on to /git.
    std::ofstream(top + "/git/sub/compile_commands.json") << "[]";
    std::ofstream(top + "/flags/compile_flags.txt") << "-std=c++20";
    const std::pair<std::string, std::string> cases[] = {
        {"/git/a.c", "/git"},         {"/git/sub/deep/a.c", "/git/sub"},
        {"/git/sub/a.c", "/git/sub"}, {"/flags/src/a.cpp", "/flags"},
        {"/none/a.c", "/none"},
    };
    // A file with no marker in any folder above it gets its own folder, as /none/a.c does.
    for (const auto& [file, root] : cases)
        EXPECT_EQ(LanguageServerRoot(top + file), top + root) << file;
}

TEST(LanguageServersTest, FileUrisEscapeWhatAUriMayNotHold) {
    // Escaping works on bytes: the two UTF-8 bytes of the accented letter become %C3%A9. A percent
    // sign must be escaped as well, or the way back would decode it, and # or ? would end the
    // path. Slashes stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/me/a.c", "file:///home/me/a.c"},
        {"/home/me/my file.c", "file:///home/me/my%20file.c"},
        {"/tmp/caf\xC3\xA9/%x#?.h", "file:///tmp/caf%C3%A9/%25x%23%3F.h"},
        {"/a/b+c~d_e-f.g", "file:///a/b+c~d_e-f.g"},
    };
    for (const auto& [path, uri] : cases) {
        EXPECT_EQ(FileUri(path), uri);
        EXPECT_EQ(PathOfUri(uri), path);
    }
    // An escape cut short or without hex digits rejects the whole URI instead of giving a damaged
    // path. Other schemes and URIs that name a host are refused too.
    EXPECT_EQ(PathOfUri("file:///a%2"), std::nullopt);
    EXPECT_EQ(PathOfUri("file:///a%zz"), std::nullopt);
    EXPECT_EQ(PathOfUri("https://x/a.c"), std::nullopt);
    EXPECT_EQ(PathOfUri("file://host/a.c"), std::nullopt);
    // Lower case hex digits are accepted. This URI does not survive a round trip, because FileUri
    // writes the slash plainly.
    EXPECT_EQ(PathOfUri("file:///a%2fb"), "/a/b");
}

TEST(RestartBudgetTest, AtMostThreeRestartsInAnyMinute) {
    using namespace std::chrono_literals;
    RestartBudget budget;
    // The time is handed in with each call, so the test moves the clock without sleeping.
    const RestartBudget::Clock::time_point t0{};
    EXPECT_TRUE(budget.TakeRestart(t0));
    EXPECT_TRUE(budget.TakeRestart(t0 + 10s));
    EXPECT_TRUE(budget.TakeRestart(t0 + 20s));
    // Refused attempts must not count. If those at 30 s and 59 s did, the minute before 60 s would
    // still be full and the next restart would be refused. As it is, only 10 s and 20 s remain
    // then.
    EXPECT_FALSE(budget.TakeRestart(t0 + 30s));
    EXPECT_FALSE(budget.TakeRestart(t0 + 59s));
    // the first restart leaves the minute: one more is allowed, not two
    EXPECT_TRUE(budget.TakeRestart(t0 + 60s));
    // The restarts at 10 s, 20 s and 60 s fill the minute again.
    EXPECT_FALSE(budget.TakeRestart(t0 + 65s));
    budget.Reset();
    EXPECT_TRUE(budget.TakeRestart(t0 + 66s));
}

// Leaves the line at its default; a test that looks at lines sets it itself.
Diagnostic Make(TextPos start, TextPos end, DiagnosticSeverity severity, std::string message = {}) {
    Diagnostic d;
    d.start = start;
    d.end = end;
    d.severity = severity;
    d.message = std::move(message);
    return d;
}

TEST(DiagnosticListTest, RangesFollowEditsAroundAndInsideThem) {
    using S = DiagnosticSeverity;
    struct Case {
        // Written as position, length removed, length inserted. With {8, 4, 0} the text from 8 to
        // 12 goes: the start at 10 falls back to 8, and the end moves from 15 to 11. An insertion
        // at the start is taken into the range, one at the end is not.
        TextChange change;
        TextPos start, end;
    };
    // the range [10, 15) under each change
    const Case cases[] = {
        {{2, 0, 3}, 13, 18},   // typed in front
        {{2, 3, 0}, 7, 12},    // deleted in front
        {{20, 0, 4}, 10, 15},  // typed behind
        {{15, 0, 2}, 10, 15},  // typed just behind: not taken in
        {{12, 0, 2}, 10, 17},  // typed inside
        {{8, 4, 0}, 8, 11},    // deleted over its start
        {{12, 6, 1}, 10, 12},  // replaced over its end
        {{5, 20, 0}, 5, 5},    // deleted whole
        {{10, 0, 1}, 10, 16},  // typed at its start: the start stays
    };
    for (const Case& c : cases) {
        DiagnosticList list;
        list.Set({Make(10, 15, S::Error)});
        list.Follow(c.change);
        // A range whose text was deleted whole shrinks to an empty one but stays in the list.
        ASSERT_EQ(list.Items().size(), 1u);
        EXPECT_EQ(list.Items()[0].start, c.start)
            << c.change.pos << " " << c.change.removed << " " << c.change.inserted;
        EXPECT_EQ(list.Items()[0].end, c.end) << c.change.pos << " " << c.change.removed << " " << c.change.inserted;
    }
    DiagnosticList list;
    list.Set({Make(1, 2, S::Error)});
    // Nine characters replaced by nine, yet the list is emptied: after a change of the whole text
    // the old positions mean nothing.
    list.Follow({0, 9, 9, TextChange::Source::WholeText});
    EXPECT_TRUE(list.Empty());
}

TEST(DiagnosticListTest, LinesFollowTheLinesAChangeAddsOrTakes) {
    using S = DiagnosticSeverity;
    struct Case {
        TextChange change;
        // The line on which the change starts, and the net number of lines it adds or, when
        // negative, takes away.
        std::int32_t changeLine, delta;
        std::int32_t line;  // of the diagnostic at [10, 15) on line 4
    };
    const Case cases[] = {
        {{2, 0, 3}, 0, 2, 6},   // two lines typed above
        {{2, 5, 0}, 0, -1, 3},  // one taken above
        {{12, 0, 1}, 4, 1, 4},  // a line break inside: the start stays on its line
        {{8, 4, 0}, 3, -1, 3},  // its start deleted: it stands where the change starts
        {{20, 0, 1}, 5, 1, 4},  // below it
        {{10, 0, 1}, 4, 1, 4},  // at its start: the start stays
    };
    for (const Case& c : cases) {
        DiagnosticList list;
        Diagnostic d = Make(10, 15, S::Error);
        d.line = 4;
        list.Set({d});
        list.Follow(c.change, c.changeLine, c.delta);
        EXPECT_EQ(list.Items()[0].line, c.line) << c.change.pos << " " << c.change.removed << " " << c.change.inserted;
    }
}

TEST(DiagnosticListTest, TheMostSevereDiagnosticAtAPlaceIsFound) {
    using S = DiagnosticSeverity;
    DiagnosticList list;
    // The wide warning is listed before the narrow error that it covers, so taking the first match
    // would give the wrong answer at 4 and 5.
    list.Set({Make(20, 20, S::Warning, "empty"), Make(0, 10, S::Warning, "wide"), Make(4, 6, S::Error, "narrow")});
    // Ranges include their start but not their end: 6 is already outside "narrow" and 10 outside
    // "wide". An empty range would then hold nothing, so it is found at its own position.
    const std::pair<TextPos, const char*> cases[] = {
        {0, "wide"}, {4, "narrow"}, {5, "narrow"}, {6, "wide"},
        {9, "wide"}, {10, nullptr}, {20, "empty"}, {21, nullptr},
    };
    for (const auto& [pos, message] : cases) {
        const Diagnostic* found = list.At(pos);
        if (message == nullptr) {
            EXPECT_EQ(found, nullptr) << pos;
            continue;
        }
        ASSERT_NE(found, nullptr) << pos;
        EXPECT_EQ(found->message, message) << pos;
    }
}

}  // namespace
}  // namespace lum
