/*
 * Checks how program arguments become an ordered token list plus a few flags, and how that result
 * turns into shell commands and their text form. The tests call Parse, which feeds
 * ParseCommandLine a made-up set of existing names, so no case depends on the real disk. The
 * parsed line then goes through CanHandOver and HandOverCommands, and ShellCommandText and
 * ParseShellCommand must undo each other. Order matters throughout, since an option such as /p or
 * +5 acts on the file name that follows it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace lum {
namespace {

using K = CommandLineTokenKind;

// Stands in for the disk with a set of names. The match is by exact spelling, so a path counts as
// existing only if a test lists it just as it passes it; by default nothing exists.
StartupCommandLine Parse(const std::vector<std::string>& args, std::set<std::string> existing = {}) {
    return ParseCommandLine(args,
                            [existing = std::move(existing)](const std::string& p) { return existing.count(p) > 0; });
}

// The first letter after the slash decides for /s and /e in either case, while /p must be lower
// case, so /P is ignored. A workset's name is what follows the two characters: /se:\my.set gives
// e:\my.set. With no name behind it, /s is ignored as well.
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

// Existence is tried before the option letters; otherwise /srv/x.c would be read as the workset
// rv/x.c and /etc/hosts as a new document. The last two names are not in the set and stay files
// only because of their second slash.
TEST(CommandLineTest, AnExistingPathOrAPathWithAFurtherSlashIsAFile) {
    StartupCommandLine line =
        Parse({"/etc/hosts", "/srv/x.c", "/data/y.c", "/tmp/new.c", "/e/x"}, {"/etc/hosts", "/srv/x.c", "/data/y.c"});
    ASSERT_EQ(line.tokens.size(), 5u);
    for (const CommandLineToken& t : line.tokens)
        EXPECT_EQ(t.kind, K::File) << t.value;
    EXPECT_FALSE(line.noDesktop) << "/d inside a file name is not the option";
}

TEST(CommandLineTest, SearchOptionsAreFoundInsideOptionTokensWithExactCase) {
    EXPECT_TRUE(Parse({"a.c", "/NOSPLASH"}).noSplash);
    EXPECT_TRUE(Parse({"/NOSPLASHED"}).noSplash) << "found anywhere inside the token";
    EXPECT_FALSE(Parse({"/nosplash"}).noSplash);
    EXPECT_TRUE(Parse({"/d"}).noDesktop);
    EXPECT_TRUE(Parse({"/dx"}).noDesktop);
    // The text /d does occur in this path, at /dave, so the search must skip tokens that were
    // taken as files.
    EXPECT_FALSE(Parse({"/home/dave/a.c"}).noDesktop) << "a path is a file, not an option";
    EXPECT_FALSE(Parse({"/D"}).noDesktop);
    EXPECT_FALSE(Parse({"a.c"}).noSplash);
    EXPECT_TRUE(Parse({"/p", "a.c"}).printAndExit);
    EXPECT_FALSE(Parse({"/pa", "a.c"}).printAndExit) << "only the whole token /p prints";
}

// A hand-over needs at least one file, and a new document or a workset among the tokens rules it
// out. Options that are merely ignored do not.
TEST(CommandLineTest, HandOverOnlyForFilesAndPrinting) {
    EXPECT_TRUE(CanHandOver(Parse({"a.c"})));
    EXPECT_TRUE(CanHandOver(Parse({"/p", "a.c", "/NOSPLASH"})));
    EXPECT_FALSE(CanHandOver(Parse({})));
    EXPECT_FALSE(CanHandOver(Parse({"/p"})));
    EXPECT_FALSE(CanHandOver(Parse({"a.c", "/e"})));
    EXPECT_FALSE(CanHandOver(Parse({"/s/x.set", "a.c"})));

    // Relative names are joined to the caller's folder and tidied, so sub/../b.c becomes
    // /home/me/b.c. The /p covers a.c alone and the later files are opened. /abs.c has to be
    // listed as existing, because with a single slash it would otherwise be taken as an option.
    std::vector<ShellCommand> commands =
        HandOverCommands(Parse({"/p", "a.c", "sub/../b.c", "/abs.c"}, {"/abs.c"}), "/home/me");
    std::vector<ShellCommand> expected = {
        {ShellVerb::Print, "/home/me/a.c"}, {ShellVerb::Open, "/home/me/b.c"}, {ShellVerb::Open, "/abs.c"}};
    EXPECT_EQ(commands, expected);
}

// The argument ends at the last closing bracket of the text, not the first, which is what lets
// "copy (2).c" through whole. Verbs are matched in exact case, and text wrapped in square brackets
// is refused.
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

// The forms of call other programs on this system use, beside the options above.
TEST(CommandLineTest, PlacesInFilesHelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        std::vector<CommandLineToken> tokens;
    } cases[] = {
        {{"main.c:120"}, {{K::File, "main.c", 120, 0}}},
        {{"main.c:120:7"}, {{K::File, "main.c", 120, 7}}},
        {{"main.c:120:7:"}, {{K::File, "main.c", 120, 7}}},  // as compilers print it
        {{"main.c:120:"}, {{K::File, "main.c", 120, 0}}},
        {{"+120", "main.c"}, {{K::File, "main.c", 120, 0}}},
        {{"+5", "a.c", "b.c"}, {{K::File, "a.c", 5, 0}, {K::File, "b.c", 0, 0}}},
        {{"+5", "a.c:9"}, {{K::File, "a.c", 9, 0}}},  // the file's own place wins
        {{"/home/me/x.h:3"}, {{K::File, "/home/me/x.h", 3, 0}}},
        {{"dir:1/a.c:2:3"}, {{K::File, "dir:1/a.c", 2, 3}}},
        {{"/p", "a.c:4"}, {{K::PrintNext, ""}, {K::File, "a.c", 4, 0}}},
        {{"99999999999999999999.c:99999999999999999999"}, {{K::File, "99999999999999999999.c", 2147483647, 0}}},
        // Not places: these stay names as they are.
        {{"a.c:0"}, {{K::File, "a.c:0", 0, 0}}},
        {{"a.c:x"}, {{K::File, "a.c:x", 0, 0}}},
        {{":12"}, {{K::File, ":12", 0, 0}}},
        {{"a.c:-3"}, {{K::File, "a.c:-3", 0, 0}}},
        {{"+x", "a.c"}, {{K::File, "+x", 0, 0}, {K::File, "a.c", 0, 0}}},
        {{"+0", "a.c"}, {{K::File, "+0", 0, 0}, {K::File, "a.c", 0, 0}}},
        {{"+12"}, {}},                                      // a line for no file is dropped
        {{"--geometry", "a.c"}, {{K::File, "a.c", 0, 0}}},  // another program's option names no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Parse(c.args).tokens, c.tokens);
    }

    // A name on disk is taken as it stands, colons, plus signs and dashes included.
    EXPECT_EQ(Parse({"log:12", "+3", "--help"}, {"log:12", "+3", "--help"}).tokens,
              (std::vector<CommandLineToken>{{K::File, "log:12"}, {K::File, "+3"}, {K::File, "--help"}}));

    EXPECT_TRUE(Parse({"a.c", "--help"}).showHelp);
    EXPECT_TRUE(Parse({"-h"}).showHelp);
    EXPECT_TRUE(Parse({"--version"}).showVersion);
    EXPECT_FALSE(Parse({"--version"}).showHelp);
    EXPECT_FALSE(Parse({"a.c"}).showHelp || Parse({"a.c"}).showVersion);
    EXPECT_NE(CommandLineUsage().find("FILE:N:M"), std::string::npos);
    EXPECT_NE(CommandLineUsage().find("/NOSPLASH"), std::string::npos);
}

// A word beginning with "-" that is no option and names nothing on disk makes no document;
// after "--" every word is a file name as it stands.
TEST(CommandLineTest, UnknownOptionsAreKeptAndDoubleDashEndsTheOptions) {
    // A line given before "--" still reaches the first file after it, as +5 does for -x, and an
    // unknown word before it is still reported. Behind it nothing is split or interpreted: a.c:3
    // keeps its colon, and a second "--" is itself a file name.
    struct Case {
        std::vector<std::string> args;
        std::set<std::string> existing;
        std::vector<CommandLineToken> tokens;
        std::string unknown;
    } cases[] = {
        {{"-x"}, {}, {}, "-x"},
        {{"--frobnicate", "a.c"}, {}, {{K::File, "a.c"}}, "--frobnicate"},
        {{"a.c", "-x", "-y"}, {}, {{K::File, "a.c"}}, "-x"},  // the first one is told
        {{"-"}, {}, {}, "-"},
        {{"-x"}, {"-x"}, {{K::File, "-x"}}, ""},  // a file of that name opens
        {{"--frobnicate"}, {"--frobnicate"}, {{K::File, "--frobnicate"}}, ""},
        {{"--", "-x", "/p", "/e", "+5", "--help", "a.c:3", "--"},
         {},
         {{K::File, "-x"},
          {K::File, "/p"},
          {K::File, "/e"},
          {K::File, "+5"},
          {K::File, "--help"},
          {K::File, "a.c:3"},
          {K::File, "--"}},
         ""},
        {{"+5", "--", "-x"}, {}, {{K::File, "-x", 5, 0}}, ""},
        {{"/p", "/NOSPLASH", "--", "-x"}, {}, {{K::PrintNext, ""}, {K::Ignored, ""}, {K::File, "-x"}}, ""},
        {{"-x", "--", "-y"}, {}, {{K::File, "-y"}}, "-x"},
        {{"/e", "+3", "a.c", "b.c:4:2", "/sw.set", "/d"},
         {},
         {{K::NewDocument, ""},
          {K::File, "a.c", 3, 0},
          {K::File, "b.c", 4, 2},
          {K::Workset, "w.set"},
          {K::Ignored, ""}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const StartupCommandLine line = Parse(c.args, c.existing);
        EXPECT_EQ(line.tokens, c.tokens);
        EXPECT_EQ(line.unknownOption, c.unknown);
    }
    // The flags must come from the words before "--" only; behind it the same spellings are file
    // names.
    EXPECT_FALSE(Parse({"--", "--help"}).showHelp);
    EXPECT_FALSE(Parse({"--", "/p", "a.c"}).printAndExit);
    EXPECT_FALSE(Parse({"--", "/NOSPLASH", "/d"}).noSplash || Parse({"--", "/d"}).noDesktop);
    EXPECT_TRUE(Parse({"-x", "--help"}).showHelp) << "help is still given";
    EXPECT_EQ(UnknownOptionMessage("-x"), "lum: unknown option -x; see lum --help\n");
    // The spaces on both sides pin the match to the entry for "--" itself; the bare dashes would
    // also be found inside any long option.
    EXPECT_NE(CommandLineUsage().find("  --  "), std::string::npos);
}

// A Goto carries no path, so it must come directly after the Open it belongs to. Printing has no
// use for a place, and c.c:9 is handed over without its line.
TEST(CommandLineTest, AHandedOverPlaceFollowsItsOpen) {
    std::vector<ShellCommand> commands = HandOverCommands(Parse({"a.c:12:3", "+7", "b.c", "/p", "c.c:9"}), "/w");
    std::vector<ShellCommand> expected = {{ShellVerb::Open, "/w/a.c"},
                                          {ShellVerb::Goto, "", 12, 3},
                                          {ShellVerb::Open, "/w/b.c"},
                                          {ShellVerb::Goto, "", 7, 0},
                                          {ShellVerb::Print, "/w/c.c"}};
    EXPECT_EQ(commands, expected);
    // The 7, 0 entry matters here: a column of 0 is refused when read, as goto(5:0) shows below,
    // so the text must leave a missing column out.
    for (const ShellCommand& command : expected)
        EXPECT_EQ(ParseShellCommand(ShellCommandText(command)), command) << ShellCommandText(command);
    EXPECT_EQ(ShellCommandText({ShellVerb::Goto, "", 12, 3}), "goto(12:3)");
    EXPECT_EQ(ParseShellCommand("goto(5)"), (ShellCommand{ShellVerb::Goto, "", 5, 0}));
    for (const char* refused : {"goto()", "goto(x)", "goto(0)", "goto(5:)", "goto(5:0)", "goto(5", "goto(-1)"})
        EXPECT_EQ(ParseShellCommand(refused), std::nullopt) << refused;
}

}  // namespace
}  // namespace lum
