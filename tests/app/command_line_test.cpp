#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace lum {
namespace {

using K = CommandLineTokenKind;

StartupCommandLine Parse(std::vector<std::string> args, std::set<std::string> existing = {}) {
    return ParseCommandLine(args, [existing](const std::string& p) { return existing.count(p) > 0; });
}

TEST(CommandLineTest, TokensInOrder) {
    struct Case {
        std::vector<std::string> args;
        std::vector<CommandLineToken> tokens;
    } cases[] = {
        {{"a.c", "b.h"}, {{K::File, "a.c"}, {K::File, "b.h"}}},
        {{"/p", "a.c", "b.c"}, {{K::PrintNext, ""}, {K::File, "a.c"}, {K::File, "b.c"}}},
        {{"/sC:\\SETS\\MY.SET"}, {{K::Workset, "C:\\SETS\\MY.SET"}}},
        {{"/se:\\my.set"}, {{K::Workset, "e:\\my.set"}}},
        {{"/S/home/me/my.set"}, {{K::Workset, "/home/me/my.set"}}},
        {{"/e"}, {{K::NewDocument, ""}}},
        {{"/Edit"}, {{K::NewDocument, ""}}},
        {{"/x", "/s", "/P"}, {{K::Ignored, ""}, {K::Ignored, ""}, {K::Ignored, ""}}},
        {{"/NOSPLASH", "/d"}, {{K::Ignored, ""}, {K::Ignored, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(Parse(c.args).tokens, c.tokens);
    }
}

TEST(CommandLineTest, AnExistingPathOrAPathWithAFurtherSlashIsAFile) {
    StartupCommandLine line = Parse({"/etc/hosts", "/srv/x.c", "/data/y.c", "/tmp/new.c", "/e/x"},
                                    {"/etc/hosts", "/srv/x.c", "/data/y.c"});
    ASSERT_EQ(line.tokens.size(), 5u);
    for (const CommandLineToken& t : line.tokens) EXPECT_EQ(t.kind, K::File) << t.value;
    EXPECT_FALSE(line.noDesktop) << "/d inside a file name is not the option";
}

TEST(CommandLineTest, SearchOptionsAreFoundInsideOptionTokensWithExactCase) {
    EXPECT_TRUE(Parse({"a.c", "/NOSPLASH"}).noSplash);
    EXPECT_TRUE(Parse({"/NOSPLASHED"}).noSplash) << "found anywhere inside the token";
    EXPECT_FALSE(Parse({"/nosplash"}).noSplash);
    EXPECT_TRUE(Parse({"/d"}).noDesktop);
    EXPECT_TRUE(Parse({"/dx"}).noDesktop);
    EXPECT_FALSE(Parse({"/home/dave/a.c"}).noDesktop) << "a path is a file, not an option";
    EXPECT_FALSE(Parse({"/D"}).noDesktop);
    EXPECT_FALSE(Parse({"a.c"}).noSplash);
    EXPECT_TRUE(Parse({"/p", "a.c"}).printAndExit);
    EXPECT_FALSE(Parse({"/pa", "a.c"}).printAndExit) << "only the whole token /p prints";
}

TEST(CommandLineTest, HandOverOnlyForFilesAndPrinting) {
    EXPECT_TRUE(CanHandOver(Parse({"a.c"})));
    EXPECT_TRUE(CanHandOver(Parse({"/p", "a.c", "/NOSPLASH"})));
    EXPECT_FALSE(CanHandOver(Parse({})));
    EXPECT_FALSE(CanHandOver(Parse({"/p"})));
    EXPECT_FALSE(CanHandOver(Parse({"a.c", "/e"})));
    EXPECT_FALSE(CanHandOver(Parse({"/s/x.set", "a.c"})));

    std::vector<ShellCommand> commands = HandOverCommands(Parse({"/p", "a.c", "sub/../b.c", "/abs.c"}, {"/abs.c"}), "/home/me");
    std::vector<ShellCommand> expected = {
        {ShellVerb::Print, "/home/me/a.c"}, {ShellVerb::Open, "/home/me/b.c"}, {ShellVerb::Open, "/abs.c"}};
    EXPECT_EQ(commands, expected);
}

TEST(ShellCommandTest, VerbsArgumentsAndRefusals) {
    EXPECT_EQ(ParseShellCommand("open(C:\\A.TXT)"), (ShellCommand{ShellVerb::Open, "C:\\A.TXT"}));
    EXPECT_EQ(ParseShellCommand("print(/tmp/a b.c)"), (ShellCommand{ShellVerb::Print, "/tmp/a b.c"}));
    EXPECT_EQ(ParseShellCommand("open(/tmp/copy (2).c)"), (ShellCommand{ShellVerb::Open, "/tmp/copy (2).c"}));
    EXPECT_EQ(ParseShellCommand("[open(C:\\A.TXT)]"), std::nullopt);
    EXPECT_EQ(ParseShellCommand("Open(a)"), std::nullopt);
    EXPECT_EQ(ParseShellCommand("open(a"), std::nullopt);
    EXPECT_EQ(ParseShellCommand("close(a)"), std::nullopt);
    ShellCommand c{ShellVerb::Print, "/x/y.c"};
    EXPECT_EQ(ParseShellCommand(ShellCommandText(c)), c);
}

}  // namespace
}  // namespace lum
