/*
 * Checks how $Name$ placeholders are replaced, for the command lines of tools and for printed
 * headers. Each test builds a PlaceholderFacts value by hand and compares the expanded text, so no
 * document or window is needed. The tool tests fix what is undefined, what happens to unpaired '$'
 * signs and how the result stays within a fixed buffer; the list tests check the same rules on
 * PlaceholderList directly. The print tests add page, date and time, which depend on a WIN.INI
 * written for each call, and expect UTF-8 where tools get the bytes unchanged.
 */
#include "tools/placeholders.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// The common starting point; the helpers below change one fact each, so a difference in the result
// can be traced to that fact. The workset has two dots in its name to show that $Target$ ends at
// the first: "proj", not "proj.v2".
PlaceholderFacts FullFacts() {
    PlaceholderFacts facts;
    facts.hasView = true;
    facts.documentPath = "/src/main.c";
    facts.caretLine = 12;
    facts.caretCol = 5;
    facts.workset = "/sets/proj.v2.set";
    facts.currentDir = "/work";
    return facts;
}

// The path and the caret stay filled in, so their empty placeholders must come from hasView alone.
PlaceholderFacts NoView() {
    PlaceholderFacts facts = FullFacts();
    facts.hasView = false;
    return facts;
}

// The view remains, so $Line$ still gives 12 although the three file placeholders are empty.
PlaceholderFacts Unsaved() {
    PlaceholderFacts facts = FullFacts();
    facts.documentPath.clear();
    return facts;
}

PlaceholderFacts WithWorkset(const char* workset) {
    PlaceholderFacts facts = FullFacts();
    facts.workset = workset;
    return facts;
}

PlaceholderFacts WithDocument(const char* path) {
    PlaceholderFacts facts = FullFacts();
    facts.documentPath = path;
    return facts;
}

PlaceholderFacts InDirectory(const char* dir) {
    PlaceholderFacts facts = FullFacts();
    facts.currentDir = dir;
    return facts;
}

// Signs are paired from the left, and a pair with an unknown name expands to nothing:
// "a$file$b$Other$c$$d" loses two names and one empty pair and becomes "abcd". With an odd number
// of signs, as the three in "$File$ costs $5", nothing is replaced, not even the pair that would
// fit.
TEST(ExpandForToolTest, Cases) {
    struct Case {
        const char* text;
        PlaceholderFacts facts;
        const char* expected;
    } cases[] = {
        {"$File$", FullFacts(), "/src/main.c"},
        {"$FileName$", FullFacts(), "main.c"},
        {"$FileDir$", FullFacts(), "/src/"},
        {"$Set$", FullFacts(), "proj.v2.set"},
        {"$Target$", FullFacts(), "proj"},
        {"$SetDir$", FullFacts(), "/sets/"},
        {"$Line$:$Col$", FullFacts(), "12:5"},
        {"$Dir$", FullFacts(), "/work/"},
        {"$Dir$", InDirectory("/work/"), "/work/"},
        {"$Dir$", InDirectory("/"), "/"},
        {"cc -c $FileName$ -o $Target$.o", FullFacts(), "cc -c main.c -o proj.o"},
        {"$FileName$ in $FileDir$", WithDocument("/Src/Main.C"), "Main.C in /Src/"},
        // no document window: the document names and the caret are not defined
        {"[$File$|$FileName$|$FileDir$|$Line$|$Col$]$Dir$", NoView(), "[||||]/work/"},
        {"[$Set$]", NoView(), "[proj.v2.set]"},
        // never saved: File is defined but empty
        {"[$File$][$FileName$][$FileDir$]$Line$", Unsaved(), "[][][]12"},
        // no workset, a workset name without a folder, one without an extension
        {"[$Set$$Target$$SetDir$]", WithWorkset(""), "[]"},
        {"[$Set$$Target$$SetDir$]", WithWorkset("proj.set"), "[]"},
        {"[$Set$|$Target$|$SetDir$]", WithWorkset("/sets/noext"), "[noext||/sets/]"},
        {"[$Target$]", WithWorkset("/sets/.hidden.set"), "[]"},
        // wrong case, undefined and empty names vanish with their '$'
        {"a$file$b$Other$c$$d", FullFacts(), "abcd"},
        {"$$$File$", FullFacts(), "/src/main.c"},
        // an unpaired '$' leaves the whole text as it was
        {"a$b", FullFacts(), "a$b"},
        {"$File$ costs $5", FullFacts(), "$File$ costs $5"},
        {"", FullFacts(), ""},
        {"no placeholders", NoView(), "no placeholders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandForTool(c.text, c.facts), c.expected) << c.text;
}

TEST(ExpandForToolTest, ResultNeverOutgrowsTheBuffer) {
    // One byte of the buffer belongs to the terminating zero, so the longest result is one less
    // than its size.
    const std::size_t limit = kExpandBufferSize - 1;
    PlaceholderFacts facts = FullFacts();  // "/src/main.c", 11 bytes; line "12"
    // The path's 11 bytes and limit - 11 more fill the buffer exactly.
    const std::string fits = "$File$" + std::string(limit - 11, 'x');
    // One byte longer when expanded, though the unexpanded text still fits. The expansion is then
    // given up as a whole and the text comes back as it was, not cut.
    const std::string tooLong = "$File$" + std::string(limit - 10, 'x');
    // Cut to limit bytes, the text keeps "$Line$" and limit - 6 letters. The six bytes of the
    // placeholder then shrink to the two of "12".
    const std::string huge = "$Line$" + std::string(10000, 'x');
    // The cut keeps limit - 2 letters and "$L", which leaves a single '$' without a partner.
    const std::string cutInName = std::string(limit - 2, 'x') + "$Line$";

    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string(limit, 'a'), std::string(limit, 'a')},
        {std::string(limit + 1000, 'a'), std::string(limit, 'a')},
        {fits, "/src/main.c" + std::string(limit - 11, 'x')},
        {tooLong, tooLong},
        // the text is cut to the buffer first, then expanded
        {huge, "12" + std::string(limit - 6, 'x')},
        // a cut through a placeholder leaves it unpaired: the cut copy is used as it is
        {cutInName, cutInName.substr(0, limit)},
    };
    for (const Case& c : cases) {
        std::string result = ExpandForTool(c.text, facts);
        EXPECT_LE(result.size(), limit);
        EXPECT_EQ(result, c.expected) << c.text.substr(0, 20) << "... of " << c.text.size();
    }
}

TEST(PlaceholderListTest, RedefinitionReplacesAndMovesToTheEnd) {
    PlaceholderList list;
    list.DefinePlaceholder("A", "1");
    list.DefinePlaceholder("B", "2");
    list.DefinePlaceholder("A", "3");
    // An empty name and a name with a '$' in it could not be told apart from the signs around them
    // in a text, and neither is added to the list.
    list.DefinePlaceholder("", "ignored");
    list.DefinePlaceholder("x$y", "ignored");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Pairs()[0].first, "B");
    EXPECT_EQ(list.Pairs()[1], (std::pair<std::string, std::string>("A", "3")));
    // A gives "3", B gives "2", and the lower-case a is a different, undefined name that vanishes,
    // so "32" is left.
    std::string text = "$A$$B$$a$";
    EXPECT_TRUE(list.ExpandPlaceholders(text, kExpandBufferSize));
    EXPECT_EQ(text, "32");
    list.ClearPlaceholders();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(PlaceholderListTest, SizeCountsTheTerminatingZero) {
    PlaceholderList list;
    list.DefinePlaceholder("V", "abc");
    // "abc!" needs 4 bytes and the zero a fifth, so 5 is the smallest size that works. On failure
    // the text must stay untouched, also for size 0.
    struct Case {
        std::size_t size;
        bool ok;
        const char* expected;
    } cases[] = {{5, true, "abc!"}, {4, false, "$V$!"}, {1, false, "$V$!"}, {0, false, "$V$!"}};
    for (const Case& c : cases) {
        std::string text = "$V$!";
        EXPECT_EQ(list.ExpandPlaceholders(text, c.size), c.ok) << c.size;
        EXPECT_EQ(text, c.expected) << c.size;
    }
}

// The slash belongs to the directory, so the two parts joined give the path again. A path that
// ends in a slash has an empty name.
TEST(PathPartsTest, SplitAfterTheLastSlash) {
    EXPECT_EQ(NamePart("/a/b.c"), "b.c");
    EXPECT_EQ(DirectoryPart("/a/b.c"), "/a/");
    EXPECT_EQ(NamePart("/a/"), "");
    EXPECT_FALSE(HasDirectoryPart("b.c"));
    EXPECT_EQ(DirectoryPart("b.c"), "");
}

class ExpandForPrintTest : public ::testing::Test {
protected:
    // 5 March 1995, 14:07 local time
    static std::time_t LocalTime(int hour, int minute) {
        std::tm when{};
        // tm counts years from 1900 and months from 0, so 95 and 2 mean March 1995. The -1 in
        // tm_isdst lets mktime find out whether daylight saving time applies.
        when.tm_year = 95;
        when.tm_mon = 2;
        when.tm_mday = 5;
        when.tm_hour = hour;
        when.tm_min = minute;
        when.tm_isdst = -1;
        return std::mktime(&when);
    }

    // Each call writes the settings anew and reads them through a fresh Profile, so no case sees
    // the values of the one before.
    std::string Print(const char* text, const std::string& intl, const PlaceholderFacts& facts, int page = 1) {
        test::WriteFileBytes(winIni, intl);
        Profile systemProfile(winIni);
        return ExpandForPrint(text, facts, page, systemProfile);
    }

    test::TempDir dir;
    // Must stay declared after dir, because members are initialized in the order of their
    // declaration and this one uses dir.
    std::string winIni = dir.File("WIN.INI");
};

TEST_F(ExpandForPrintTest, PageAndDocument) {
    PlaceholderFacts facts;
    facts.documentPath = "/A.TXT";
    EXPECT_EQ(Print("Page $Page$ of $File$", "", facts, 3), "Page 3 of /A.TXT");
    // $Line$ and $Dir$ expand to nothing in a header, which leaves the two blanks at the end.
    EXPECT_EQ(Print("$FileName$ $FileDir$ $Line$ $Dir$", "", facts), "A.TXT /  ");
}

TEST_F(ExpandForPrintTest, DateAndTimeFollowTheInternationalSettings) {
    // An iDate of 1 puts the day first, 2 the year, and 0 or no entry the month. Only the first
    // character of sDate counts, so "-x" gives "-", and an empty one falls back to ".". Without
    // iTime the clock has 12 hours, where 0:05 is written 12.05 AM and 12:30 is PM.
    struct Case {
        const char* intl;
        int hour;
        int minute;
        const char* expected;
    } cases[] = {
        {"[Intl]\niDate=1\nsDate=.\n", 14, 7, "05.03.95 02:07 PM"},
        {"", 14, 7, "03.05.95 02:07 PM"},
        {"[intl]\nidate=2\nsdate=/\n", 14, 7, "95/03/05 02:07 PM"},
        {"[Intl]\niDate=0\nsDate=-x\n", 14, 7, "03-05-95 02:07 PM"},
        {"[Intl]\niDate=1\nsDate=\n", 14, 7, "05.03.95 02:07 PM"},
        {"[Intl]\niDate=1\nsDate=%\n", 14, 7, "05%03%95 02:07 PM"},
        {"[Intl]\niTime=1\nsTime=:\n", 14, 7, "03.05.95 14:07"},
        {"[Intl]\niTime=1\n", 0, 5, "03.05.95 00:05"},
        {"[Intl]\niTime=0\nsTime=.\n", 0, 5, "03.05.95 12.05 AM"},
        {"[Intl]\niTime=0\n", 12, 30, "03.05.95 12:30 PM"},
    };
    for (const Case& c : cases) {
        PlaceholderFacts facts;
        facts.now = LocalTime(c.hour, c.minute);
        EXPECT_EQ(Print("$Date$ $Time$", c.intl, facts), c.expected) << c.intl;
    }
}

// A header prints as UTF-8 whatever the document's encoding; each piece is read on its own.
TEST_F(ExpandForPrintTest, EachPieceIsReadOnItsOwnIntoUtf8) {
    // Text that is not valid UTF-8 is read as Windows-1252, so F6 becomes C3 B6, while valid UTF-8
    // passes unchanged. The decision is made per piece: one guess for the whole line would garble
    // a header that mixes both. A file name is not converted, so its lone E9 byte stays. Literals
    // are split where a following letter or digit would extend the hex escape.
    struct Case {
        const char* what;
        const char* text;
        const char* path;
        const char* intl;
        const char* expected;
    } cases[] = {
        {"Windows-1252 text, UTF-8 file name",
         "Gr\xF6\xDF"
         "e $FileName$",
         "/d/caf\xC3\xA9.c", "",
         "Gr\xC3\xB6\xC3\x9F"
         "e caf\xC3\xA9.c"},
        {"UTF-8 text stays",
         "Gr\xC3\xB6\xC3\x9F"
         "e $FileDir$",
         "/d\xC3\xA9/x.c", "",
         "Gr\xC3\xB6\xC3\x9F"
         "e /d\xC3\xA9/"},
        {"a file name that is no UTF-8 keeps its bytes", "\xA7 $File$", "/caf\xE9.c", "", "\xC2\xA7 /caf\xE9.c"},
        {"a Windows-1252 date separator", "$Date$", "/a", "[Intl]\niDate=1\nsDate=\xB7\n",
         "05\xC2\xB7"
         "03\xC2\xB7"
         "95"},
    };
    for (const Case& c : cases) {
        PlaceholderFacts facts;
        facts.documentPath = c.path;
        facts.now = LocalTime(14, 7);
        EXPECT_EQ(Print(c.text, c.intl, facts), c.expected) << c.what;
    }
}

// The tool set goes to a program: the command line and the file names stay the bytes they are.
TEST(ExpandForToolTest, TextAndFileNamesStayBytes) {
    // The same kind of input that a header would convert: E9 in the text and FF in the name both
    // have to arrive unchanged, or the tool would be given the name of another file.
    EXPECT_EQ(ExpandForTool("\xE9 $File$ $FileName$", WithDocument("/d/caf\xC3\xA9/\xFF.c")),
              "\xE9 /d/caf\xC3\xA9/\xFF.c \xFF.c");
}

TEST_F(ExpandForPrintTest, FileTimeComesFromTheDocument) {
    PlaceholderFacts facts;
    // The current time and the file's time differ, so a mix-up of the two would show in the
    // result.
    facts.now = LocalTime(9, 0);
    facts.fileTime = LocalTime(14, 7);
    EXPECT_EQ(Print("$FileDate$ $FileTime$ / $Time$", "[Intl]\niTime=1\n", facts), "03.05.95 14:07 / 09:00");
    // Without a file time both placeholders are empty, and only the blank between them remains.
    facts.fileTime.reset();
    EXPECT_EQ(Print("[$FileDate$ $FileTime$]", "", facts), "[ ]");
}

}  // namespace
}  // namespace lum
