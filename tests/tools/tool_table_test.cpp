/*
 * Checks how the ten configurable tools are stored, edited and turned into commands. A tool is one
 * profile value with its fields split by ';', and the table keeps its used entries at the front,
 * where an empty menu text marks an unused one. The tests go from a single value to loading and
 * saving the [Tools] section in temporary files, then to adding, deleting, moving and changing
 * entries, and last to expanding placeholders into a command. Small helpers build entries and
 * tables, so results are compared as whole values.
 */
#include "tools/tool_table.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "settings/profile.h"
#include "support/recording_ui.h"
#include "support/temp_dir.h"
#include "tools/tool_command.h"

namespace lum {
namespace {

// The defaults give a plain tool with both flags off, so a test spells out just the fields it is
// about.
ToolEntry Tool(const char* menu, const char* command = "cmd", const char* arguments = "", const char* dir = "",
               bool ask = false, bool show = false) {
    return ToolEntry{menu, command, arguments, dir, ask, show};
}

// Fills entries from index 0 and leaves the rest empty. The index is not checked, so the list may
// hold at most as many texts as the table has entries.
ToolTable TableOf(std::initializer_list<const char*> menuTexts) {
    ToolTable table{};
    int i = 0;
    for (const char* text : menuTexts)
        table[i++] = Tool(text);
    return table;
}

// Strips empty texts from the end alone. A gap between used entries stays in the result as an
// empty string and so fails the comparison.
std::vector<std::string> MenuTexts(const ToolTable& table) {
    std::vector<std::string> texts;
    for (const ToolEntry& entry : table)
        texts.push_back(entry.menuText);
    while (!texts.empty() && texts.back().empty())
        texts.pop_back();
    return texts;
}

TEST(ToolValueTest, ParseCases) {
    // 300 characters exceed each field width: 39 for the menu text and 259 for the command,
    // arguments and directory.
    const std::string long300(300, 'p');
    struct Case {
        std::string value;
        ToolEntry expected;
    } cases[] = {
        {"Make;nmake.exe;-f $FileName$;$FileDir$;1", Tool("Make", "nmake.exe", "-f $FileName$", "$FileDir$", true)},
        {"Compile;/usr/bin/cc;-c $File$;$FileDir$;0", Tool("Compile", "/usr/bin/cc", "-c $File$", "$FileDir$", false)},
        {"Edit;;;;0", Tool("Edit", "", "", "", false)},
        // fewer fields than four ';': the rest is empty and the flag off
        {"Make", Tool("Make", "", "", "", false)},
        {"Make;make;-k", Tool("Make", "make", "-k", "", false)},
        // the flag reads leading digits as atoi does
        {"T;c;a;d;1;more", Tool("T", "c", "a", "d", true)},
        {"T;c;a;d; 2x", Tool("T", "c", "a", "d", true)},
        {"T;c;a;d;x1", Tool("T", "c", "a", "d", false)},
        {"T;c;a;d;00", Tool("T", "c", "a", "d", false)},
        // fields are cut to their widths
        {std::string(50, 'm') + ";" + long300 + ";" + long300 + ";" + long300 + ";1",
         Tool(std::string(39, 'm').c_str(), long300.substr(0, 259).c_str(), long300.substr(0, 259).c_str(),
              long300.substr(0, 259).c_str(), true)},
        // an empty menu text makes the whole entry empty
        {";cc;;;1", Tool("", "cc", "", "", true)},
        // the sixth field: the output is shown
        {"Make;make;;$FileDir$;0;1", Tool("Make", "make", "", "$FileDir$", false, true)},
        {"Make;make;;;1;1", Tool("Make", "make", "", "", true, true)},
        {"Make;make;;;1;0", Tool("Make", "make", "", "", true, false)},
        {"Make;make;;;0; 7;later fields", Tool("Make", "make", "", "", false, true)},
    };
    for (const Case& c : cases) {
        ToolEntry entry = ParseToolValue(c.value);
        EXPECT_EQ(entry, c.expected) << c.value;
    }
    // The entry still carries "cc" and its flag, as the case above expects, yet counts as empty:
    // the menu text decides.
    EXPECT_TRUE(ParseToolValue(";cc;;;1").IsEmpty());
}

// The sixth field is written when the output is shown and left out otherwise, so a tool without it
// keeps the five-field form.
TEST(ToolValueTest, FormatReadsBackTheSame) {
    ToolEntry tool = Tool("Make", "/usr/bin/make", "-f $FileName$", "$FileDir$", true);
    EXPECT_EQ(FormatToolValue(tool), "Make;/usr/bin/make;-f $FileName$;$FileDir$;1");
    EXPECT_EQ(ParseToolValue(FormatToolValue(tool)), tool);
    ToolEntry shown = Tool("Make", "make", "-k", "$FileDir$", false, true);
    EXPECT_EQ(FormatToolValue(shown), "Make;make;-k;$FileDir$;0;1");
    EXPECT_EQ(ParseToolValue(FormatToolValue(shown)), shown);
    // Keys count from one while table indexes count from zero.
    EXPECT_EQ(ToolKey(0), "Tools1");
    EXPECT_EQ(ToolKey(9), "Tools10");
}

// A reader that knows five fields takes the leading digits after the fourth ';' for the
// flag, as atoi does: the sixth field must not change what it reads.
TEST(ToolValueTest, AReaderOfFiveFieldsStillReadsTheFlag) {
    for (bool ask : {false, true}) {
        for (bool show : {false, true}) {
            const std::string value = FormatToolValue(Tool("T", "c", "a", "d", ask, show));
            // Each round moves at just past the next ';'. For "T;c;a;d;0;1" it goes 2, 4, 6, 8 and
            // ends on "0;1", where atoi stops at the ';' and gives 0.
            std::size_t at = 0;
            for (int i = 0; i < 4; ++i)
                at = value.find(';', at) + 1;
            EXPECT_EQ(std::atoi(value.c_str() + at) != 0, ask) << value;
        }
    }
}

class ToolProfileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
};

// Tools2 is missing and Tools4 is empty, so keys 1, 3 and 10 land in entries 0, 1 and 2. A key's
// number therefore does not fix the entry's index.
TEST_F(ToolProfileTest, LoadPacksEntriesAroundMissingKeys) {
    test::WriteFileBytes(path,
                         "[Tools]\nTools1=Make;make;;;0\nTools3=Grep;grep;-n;;1\n"
                         "Tools4=\nTools10=Last;last;;;0\n");
    Profile profile(path);
    // Four old entries against three loaded ones: the fourth must be cleared by the load, not left
    // over.
    ToolTable table = TableOf({"old", "old", "old", "old"});
    LoadTools(table, profile);
    EXPECT_EQ(MenuTexts(table), (std::vector<std::string>{"Make", "Grep", "Last"}));
    EXPECT_EQ(table[1], Tool("Grep", "grep", "-n", "", true));
    EXPECT_TRUE(table[3].IsEmpty());
    EXPECT_EQ(UsedToolCount(table), 3);
}

// The carriage return stands inside a value, not before a line feed, so it belongs to the command
// and must not end the line. Saving to a second file makes the reload depend on what was written.
TEST_F(ToolProfileTest, AFieldHoldingACarriageReturnSavesAndLoadsTheSame) {
    test::WriteFileBytes(path, "[Tools]\nTools1=&Make;ma&\rakke;-e;/src;0\n");
    ToolTable table{};
    LoadTools(table, Profile(path));
    ASSERT_FALSE(table[0].IsEmpty());
    const std::string saved = dir.File("saved.ini");
    Profile target(saved);
    ASSERT_TRUE(SaveTools(table, target));
    ToolTable reloaded{};
    LoadTools(reloaded, Profile(saved));
    EXPECT_EQ(reloaded, table);
}

TEST_F(ToolProfileTest, SaveWritesUsedKeysAndRemovesTheOthers) {
    std::string before = "[Options]\nTabLength=4\n[Tools]\n";
    // All ten keys exist beforehand, and sections on both sides show that the save touches nothing
    // but its own.
    for (int i = 1; i <= 10; ++i)
        before += "Tools" + std::to_string(i) + "=T" + std::to_string(i) + ";c;;;0\n";
    before += "[After]\nx=1\n";
    test::WriteFileBytes(path, before);
    Profile profile(path);
    ToolTable table{};
    table[0] = Tool("Compile", "cc", "-c $File$", "$FileDir$", false);
    table[1] = Tool("Make", "make", "", "", true);
    ASSERT_TRUE(SaveTools(table, profile));
    // Tools3 to Tools10 must go from the file, or the next load would bring the old tools back.
    EXPECT_EQ(test::ReadFileBytes(path),
              "[Options]\nTabLength=4\n[Tools]\nTools1=Compile;cc;-c $File$;$FileDir$;0\n"
              "Tools2=Make;make;;;1\n[After]\nx=1\n");
    ToolTable reloaded{};
    LoadTools(reloaded, Profile(path));
    EXPECT_EQ(reloaded, table);
}

// A profile with no [Tools] section yields the defaults, while a section that is there but empty
// yields no tools. Code that saves an empty table has to keep the two apart.
TEST_F(ToolProfileTest, WithoutAToolsSectionTheTableOffersMake) {
    test::WriteFileBytes(path, "[Options]\nTabLength=4\n");
    ToolTable table{};
    LoadTools(table, Profile(path));
    EXPECT_EQ(table, DefaultTools());
    EXPECT_EQ(MenuTexts(table), (std::vector<std::string>{"Make", "Make clean"}));
    EXPECT_EQ(table[0], Tool("Make", "make", "", "$FileDir$", false, true));
    EXPECT_EQ(table[1], Tool("Make clean", "make", "clean", "$FileDir$", false, true));
    // A section of no tools is the person's choice.
    test::WriteFileBytes(path, "[Tools]\n");
    // The table still holds the two defaults here, so the load has to empty it.
    LoadTools(table, Profile(path));
    EXPECT_EQ(UsedToolCount(table), 0);
}

TEST_F(ToolProfileTest, DeletingEveryToolDoesNotBringTheDefaultsBack) {
    test::WriteFileBytes(path, "[Options]\nTabLength=4\n");
    Profile profile(path);
    ToolTable table{};
    LoadTools(table, profile);
    // Index 0 is deleted twice because the second tool moves up after the first deletion.
    ASSERT_TRUE(DeleteTool(table, 0));
    ASSERT_TRUE(DeleteTool(table, 0));
    // Saving an empty table must still leave a [Tools] section behind, or the next load would take
    // the profile for a new one and offer the defaults again.
    ASSERT_TRUE(SaveTools(table, profile));
    // Starting from the defaults makes a count of 0 prove that the load cleared them.
    ToolTable reloaded = DefaultTools();
    LoadTools(reloaded, Profile(path));
    EXPECT_EQ(UsedToolCount(reloaded), 0);
    // Tools saved later take the place of the empty key.
    table[0] = Tool("Lint", "lint");
    ASSERT_TRUE(SaveTools(table, profile));
    EXPECT_EQ(test::ReadFileBytes(path), "[Options]\nTabLength=4\n\n[Tools]\nTools1=Lint;lint;;;0\n");
}

// Entries 0 and 1 are taken, so the new tool gets index 2, which is also the return value. The
// menu text is the file name of the path, and the command keeps the whole path.
TEST(ToolPageTest, AddUsesTheFirstEmptyEntry) {
    test::RecordingUi ui;
    ToolTable table = TableOf({"A", "B"});
    EXPECT_EQ(AddTool(table, "/usr/bin/gcc", true), 2);
    // a new tool shows its output
    EXPECT_EQ(table[2], Tool("gcc", "/usr/bin/gcc", "", "", true, true));
    EXPECT_EQ(AddTool(table, "make", false), 3);
    EXPECT_EQ(table[3].menuText, "make");
    // The name of 60 characters is cut to 39 for the menu, while the command of 65 characters is
    // stored whole.
    const std::string longName = "/opt/" + std::string(60, 'n');
    EXPECT_EQ(AddTool(table, longName, false), 4);
    EXPECT_EQ(table[4].menuText, std::string(39, 'n'));
    EXPECT_EQ(table[4].commandLine, longName);
    EXPECT_TRUE(ui.messages.empty());
}

// AddTool answers -1, shows a message and leaves the table as it was when no entry is free, when
// the command is too long for its field, or when it holds a ';' that would split the stored value.
TEST(ToolPageTest, AddRefusesWhatCannotBeStored) {
    test::RecordingUi ui;
    ToolTable full = TableOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    const ToolTable fullBefore = full;
    EXPECT_EQ(AddTool(full, "/usr/bin/cc", false), -1);
    EXPECT_EQ(full, fullBefore);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No space for additional tools available");
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);

    ToolTable table = TableOf({"A"});
    const ToolTable before = table;
    // One slash and 259 letters make 260 characters, one more than fits. A command is refused
    // rather than cut, since a shortened path would name another file.
    EXPECT_EQ(AddTool(table, "/" + std::string(259, 'p'), false), -1);
    EXPECT_EQ(AddTool(table, "/opt/a;b/tool", false), -1);
    EXPECT_EQ(table, before);
    // One message came from the full table and one from each refusal above.
    EXPECT_EQ(ui.messages.size(), 3u);
    // One slash and 258 letters make 259 characters, the longest command that is accepted.
    EXPECT_EQ(AddTool(table, "/" + std::string(258, 'p'), false), 1);
}

// An index that is negative or not below the used count is refused, and so is a move past either
// end. Moving the last used entry down would swap it with an empty one and open a gap.
TEST(ToolPageTest, DeleteAndMoveKeepTheTablePacked) {
    enum class Op { Delete, Up, Down };
    struct Case {
        // The array behind each list lives as long as cases because Case is an aggregate. With a
        // constructor taking the list, it would dangle after the initialization.
        std::initializer_list<const char*> before;
        Op op;
        int index;
        bool changed;
        std::vector<std::string> after;
    } cases[] = {
        {{"A", "B", "C"}, Op::Delete, 1, true, {"A", "C"}},
        {{"A", "B", "C"}, Op::Delete, 2, true, {"A", "B"}},
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
         Op::Delete,
         0,
         true,
         {"B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {{"A"}, Op::Delete, 0, true, {}},
        {{"A", "B"}, Op::Delete, 2, false, {"A", "B"}},
        {{}, Op::Delete, 0, false, {}},
        {{"A", "B", "C"}, Op::Up, 2, true, {"A", "C", "B"}},
        {{"A", "B", "C"}, Op::Up, 0, false, {"A", "B", "C"}},
        {{"A", "B", "C"}, Op::Down, 0, true, {"B", "A", "C"}},
        {{"A", "B", "C"}, Op::Down, 2, false, {"A", "B", "C"}},
        {{"A"}, Op::Down, 0, false, {"A"}},
        {{}, Op::Up, 0, false, {}},
        {{}, Op::Down, -1, false, {}},
    };
    for (const Case& c : cases) {
        ToolTable table = TableOf(c.before);
        bool changed = c.op == Op::Delete ? DeleteTool(table, c.index)
                       : c.op == Op::Up   ? MoveToolUp(table, c.index)
                                          : MoveToolDown(table, c.index);
        // A scoped enum has no stream output, hence the cast: a failure prints 0 for Delete, 1 for
        // Up and 2 for Down.
        EXPECT_EQ(changed, c.changed) << static_cast<int>(c.op) << " at " << c.index;
        EXPECT_EQ(MenuTexts(table), c.after) << static_cast<int>(c.op) << " at " << c.index;
        EXPECT_EQ(UsedToolCount(table), static_cast<int>(c.after.size()));
    }
}

// The two entries differ in every field set here, so a field that stayed behind would show. The
// freed entry must equal a default one, not just have an empty menu text.
TEST(ToolPageTest, DeleteMovesTheWholeEntries) {
    ToolTable table{};
    table[0] = Tool("A", "a", "-a", "/a", true);
    table[1] = Tool("B", "b", "-b", "/b", false);
    ASSERT_TRUE(DeleteTool(table, 0));
    EXPECT_EQ(table[0], Tool("B", "b", "-b", "/b", false));
    EXPECT_EQ(table[1], ToolEntry{});
}

// Overlong text is cut here and still counts as stored, unlike in AddTool, which refuses an
// overlong command.
TEST(ToolPageTest, StoringFields) {
    ToolTable table = TableOf({"A"});
    EXPECT_TRUE(StoreToolField(table, 0, ToolField::MenuText, std::string(45, 'm')));
    EXPECT_EQ(table[0].menuText, std::string(39, 'm'));
    EXPECT_TRUE(StoreToolField(table, 0, ToolField::CommandLine, std::string(300, 'c')));
    EXPECT_EQ(table[0].commandLine.size(), 259u);
    EXPECT_TRUE(StoreToolField(table, 0, ToolField::Arguments, "-c $File$"));
    EXPECT_TRUE(StoreToolField(table, 0, ToolField::InitialDirectory, "$FileDir$"));
    // The command may be emptied, because the menu text alone marks an entry as used.
    EXPECT_TRUE(StoreToolField(table, 0, ToolField::CommandLine, ""));
    EXPECT_TRUE(StoreAskForArguments(table, 0, true));
    EXPECT_TRUE(StoreShowOutput(table, 0, true));
    EXPECT_EQ(table[0], Tool(std::string(39, 'm').c_str(), "", "-c $File$", "$FileDir$", true, true));

    // Each refused call below must return false and change nothing, which one comparison at the
    // end covers.
    const ToolTable before = table;
    EXPECT_FALSE(StoreToolField(table, 0, ToolField::Arguments, "a;b"));  // would split the value
    EXPECT_FALSE(StoreToolField(table, 0, ToolField::InitialDirectory, "/a\nb"));
    EXPECT_FALSE(StoreToolField(table, 0, ToolField::MenuText, ""));   // would leave a gap
    EXPECT_FALSE(StoreToolField(table, 1, ToolField::MenuText, "B"));  // not a used entry
    EXPECT_FALSE(StoreAskForArguments(table, 1, true));
    EXPECT_FALSE(StoreShowOutput(table, 1, true));
    EXPECT_EQ(table, before);
    EXPECT_EQ(UsedToolCount(table), 1);
}

TEST(ToolCommandTest, CommandLineAndDirectory) {
    PlaceholderFacts facts;
    facts.hasView = true;
    facts.documentPath = "/src/main.c";
    facts.currentDir = "/src";
    ToolEntry stored = Tool("Cc", "cc", "-c $FileName$", "$FileDir$", false);
    ToolEntry asking = Tool("Cc", "cc", "-c $FileName$", "", true);
    // A tool that does not ask uses its stored arguments and ignores typed text, as the next check
    // shows.
    EXPECT_EQ(BuildToolCommandLine(stored, std::nullopt, facts), "cc -c main.c");
    EXPECT_EQ(BuildToolCommandLine(stored, std::string("ignored"), facts), "cc -c main.c");
    // asking tools ignore the stored arguments; two blanks precede typed ones
    EXPECT_EQ(BuildToolCommandLine(asking, std::string("$FileName$ /x"), facts), "cc  main.c /x");
    // Without typed text a single blank is left after the command.
    EXPECT_EQ(BuildToolCommandLine(asking, std::nullopt, facts), "cc ");
    EXPECT_EQ(BuildToolCommandLine(Tool("D", "ls", "$Dir$"), std::nullopt, facts), "ls /src/");
    // Directory placeholders end with a slash. A tool without a directory gives an empty string,
    // not the current directory.
    EXPECT_EQ(ExpandToolDirectory(stored, facts), "/src/");
    EXPECT_EQ(ExpandToolDirectory(asking, facts), "");
    // typed text of any length still gives a command line that fits the buffer
    std::string typed(10000, 't');
    // "cc", two blanks and 10000 letters make 10004 characters. The check needs a buffer smaller
    // than that text, so enlarging kExpandBufferSize beyond 10005 calls for longer typed text.
    EXPECT_EQ(BuildToolCommandLine(asking, typed, facts).size(), kExpandBufferSize - 1);
}

// Splitting first keeps the content of a placeholder from creating new words. It also confines a
// stray '$': over the whole line, the one in a$b would pair with the '$' that opens $Line$.
TEST(ToolCommandTest, WordsAreSplitBeforeThePlaceholdersAreExpanded) {
    PlaceholderFacts facts;
    facts.hasView = true;
    // Expanded before splitting, this path would break at its blanks, its quotes would group
    // words, and "-o" would reach the compiler as an option.
    facts.documentPath = "/my src/it's \"odd\" -o x.c";
    facts.caretLine = 12;
    facts.currentDir = "/src";
    using Words = std::vector<std::string>;
    // a file name with blanks and quotes stays one argument
    EXPECT_EQ(BuildToolCommandWords(Tool("Cc", "cc", "-c $File$ +$Line$", "", false), std::nullopt, facts),
              (Words{"cc", "-c", facts.documentPath, "+12"}));
    // quotes of the command line itself still group words
    EXPECT_EQ(BuildToolCommandWords(Tool("Ed", "'/opt/my editor/ed'", "\"$FileDir$\"", "", false), std::nullopt, facts),
              (Words{"/opt/my editor/ed", "/my src/"}));
    ToolEntry asking = Tool("Cc", "cc", "-c $FileName$", "", true);
    EXPECT_EQ(BuildToolCommandWords(asking, std::string("$Line$ /x"), facts), (Words{"cc", "12", "/x"}));
    EXPECT_EQ(BuildToolCommandWords(asking, std::nullopt, facts), (Words{"cc"}));
    // an unpaired '$' leaves only its own word unexpanded
    EXPECT_EQ(BuildToolCommandWords(Tool("E", "echo", "a$b $Line$", "", false), std::nullopt, facts),
              (Words{"echo", "a$b", "12"}));
    // With neither command nor arguments there are no words at all, not one empty word.
    EXPECT_TRUE(BuildToolCommandWords(Tool("E", "", "", "", false), std::nullopt, facts).empty());
}

// A word vanishes when it consists of placeholders alone and they all come out empty. Literal text
// keeps it, so -l$Line$ becomes "-l", and quotes keep it as an empty argument.
TEST(ToolCommandTest, AWordOfPlaceholdersThatNameNothingIsDroppedUnlessItIsQuoted) {
    PlaceholderFacts none;  // no document open: $Line$, $Col$ and $File$ are empty
    none.currentDir = "/src";
    using Words = std::vector<std::string>;
    struct Case {
        const char* arguments;
        Words words;
    } cases[] = {
        {"$Line$ $Col$", {"echo"}},        {"$Line$$Col$ -x", {"echo", "-x"}}, {"\"$File$\"", {"echo", ""}},
        {"'$File$' $Line$", {"echo", ""}}, {"-l$Line$", {"echo", "-l"}},       {"$Dir$ $Line$", {"echo", "/src/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildToolCommandWords(Tool("E", "echo", c.arguments, "", false), std::nullopt, none), c.words)
            << c.arguments;
}

}  // namespace
}  // namespace lum
