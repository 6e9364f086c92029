// Manual pages as help: which list items name them, which words may reach man, how a page
// is found in the sections in order, and how it is formatted, against a folder of test
// pages on MANPATH (never the machine's own).

#include "outline_help/man_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "outline_help/man_fixture.h"
#include "outline_help/man_page_text.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// An empty section list has two meanings, told apart by anySection: "man" alone searches
// everywhere, while "man:$(id)" named sections of which none was usable and so searches nowhere.
TEST(ManPages, ParseManSource) {
    struct Case {
        const char* item;
        bool isMan;
        std::vector<std::string> sections;
        bool anySection;
    } cases[] = {
        {"man", true, {}, true},
        {"man:", true, {}, true},
        {"MAN:3", true, {"3"}, false},
        {"man:3,2,3p,7", true, {"3", "2", "3p", "7"}, false},
        {"man: 3 , 2 ", true, {"3", "2"}, false},
        {"man:3,-x,2", true, {"3", "2"}, false},  // the bad one is dropped
        {"man:$(id)", true, {}, false},           // nothing usable: searches nowhere
        {"man.hlp", false, {}, false},
        {"manual.hlp", false, {}, false},
        {"/usr/share/help/man", false, {}, false},
        {"clib.hlp", false, {}, false},
    };
    for (const Case& c : cases) {
        std::optional<ManSource> source = ParseManSource(c.item);
        // The optional is empty for an item that is an ordinary help file, such as "manual.hlp":
        // the word man must be the whole item or be followed by a colon.
        ASSERT_EQ(source.has_value(), c.isMan) << c.item;
        if (!source)
            continue;
        EXPECT_EQ(source->sections, c.sections) << c.item;
        EXPECT_EQ(source->anySection, c.anySection) << c.item;
    }
    // Turning a source back into an item gives one normal spelling: lower-case "man", no blanks,
    // and no colon when any section will do.
    EXPECT_EQ(ManSourceItem(*ParseManSource("man: 3 ,3p")), "man:3,3p");
    EXPECT_EQ(ManSourceItem(*ParseManSource("MAN")), "man");
}

// Blank input means any section and gives "man". Input with text but no usable section gives no
// item at all, so a typing mistake doesn't quietly become a search everywhere. With "3,-x" the
// usable part is kept.
TEST(ManPages, ManItemForSectionsAsTyped) {
    struct Case {
        const char* typed;
        std::optional<std::string> item;
    } cases[] = {
        {"3,2,3p", "man:3,2,3p"}, {" 3 , 2 ", "man:3,2"},  {"", "man"},         {"  ", "man"}, {"3,-x", "man:3"},
        {"-x", std::nullopt},     {"$(id)", std::nullopt}, {";", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManItemForSections(c.typed), c.item) << c.typed;
}

TEST(ManPages, OnlyPlainWordsMayReachMan) {
    for (const char* word : {"printf", "_exit", "memchr", "std::vector", "git-commit", "systemd.unit", "c++", "X"})
        EXPECT_TRUE(IsManPageWord(word)) << word;
    // These are std::string rather than const char* because the last one is built at run time: 201
    // letters, one more than the longest word accepted below.
    for (const std::string& word : std::vector<std::string>{
             "", "printf;id", ";id", "$(touch x)", "`id`", "-H", "--help", "3", "2to3", "a/b", "../etc/passwd",
             "two words", "line\nbreak", "tab\t", "a|b", "a>b", "*", "caf\xc3\xa9", std::string(201, 'a')})
        EXPECT_FALSE(IsManPageWord(word)) << word;
    // The limit itself is allowed: 200 characters pass, 201 do not.
    EXPECT_TRUE(IsManPageWord(std::string(200, 'a')));
    for (const char* section : {"1", "3p", "3posix", "n", "1ssl"})
        EXPECT_TRUE(IsManSection(section)) << section;
    // A section is held to the same care as a word because it too becomes an argument of man: "-1"
    // would read as an option. Length is limited as well, and 13 characters are too many.
    for (const char* section : {"", "-1", "3 p", "3;", "a/b", "1234567890123"})
        EXPECT_FALSE(IsManSection(section)) << section;
}

// A compression suffix goes first, then the part after the last dot is the section:
// "systemd.unit.5.xz" becomes "systemd.unit.5", then "systemd.unit" and "5". A file name without a
// section, or with nothing before its only dot, is kept whole as the name, and the title then has
// no brackets.
TEST(ManPages, ManPageAtReadsTheFileName) {
    struct Case {
        const char* path;
        const char* name;
        const char* section;
        const char* title;
    } cases[] = {
        {"/usr/share/man/man3/printf.3.gz", "printf", "3", "printf(3)"},
        {"/usr/share/man/man3/pthread_create.3p", "pthread_create", "3p", "pthread_create(3p)"},
        {"/m/man3/std::vector.3cxx.gz", "std::vector", "3cxx", "std::vector(3cxx)"},
        {"/m/man5/systemd.unit.5.xz", "systemd.unit", "5", "systemd.unit(5)"},
        {"/m/man1/README", "README", "", "README"},
        {"/m/man1/.1", ".1", "", ".1"},
        {"page.7", "page", "7", "page(7)"},
    };
    for (const Case& c : cases) {
        ManPage page = ManPageAt(c.path);
        EXPECT_EQ(page.path, c.path);
        EXPECT_EQ(page.name, c.name) << c.path;
        EXPECT_EQ(page.section, c.section) << c.path;
        EXPECT_EQ(page.Title(), c.title) << c.path;
    }
}

// Lookups here run the real man against the fixture's pages unless a test puts another folder on
// PATH.
class ManLookupTest : public ::testing::Test {
protected:
    // The item must be a man item, since the optional is dereferenced unchecked.
    static ManSource Source(const char* item) { return *ParseManSource(item); }
    // Gives the path of the page found, or an empty string for none. Checking manMissing here
    // keeps an empty result from hiding that man could not be run.
    std::string Found(const char* word, const char* item) {
        ManLookup lookup = FindManPage(word, Source(item));
        EXPECT_FALSE(lookup.manMissing);
        return lookup.page ? lookup.page->path : std::string();
    }

    test::ManFixture pages;
};

// The order of the list decides, not the order in which man reports pages: open exists in 2 and 3,
// and "3,2" and "2,3" give different files. A section without the page, like 7, is passed over.
// For close, "3,2" skips the 3perl page and goes on to 2, while "3p" accepts it because 3perl
// begins with 3p.
TEST_F(ManLookupTest, SectionsAreSearchedInListOrder) {
    struct Case {
        const char* word;
        const char* item;
        std::string path;
    } cases[] = {
        {"open", "man:3,2", pages.PagePath("open", "3")},
        {"open", "man:2,3", pages.PagePath("open", "2")},
        {"open", "man:7,2", pages.PagePath("open", "2")},
        {"memchr", "man:2,3", pages.PagePath("memchr", "3")},
        {"memchr", "man", pages.PagePath("memchr", "3")},
        {"open", "man:7", ""},
        {"printf", "man", ""},  // the machine's pages are not on MANPATH
        {"memchr", "man:-x", ""},
        // man counts a Perl module's close.3perl as section 3; a C programmer's 3 does not.
        {"close", "man:3,2", pages.PagePath("close", "2")},
        {"close", "man:3perl", pages.PagePath("close", "3perl")},
        {"close", "man:3p", pages.PagePath("close", "3perl")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.word, c.item), c.path) << c.word << " in " << c.item;
}

// A bare number is served by that very section only, so 3 refuses 3perl and 3ssl. A wanted section
// with letters is also served by longer ones that begin with it, as 3p is by 3posix, and letter
// case doesn't count. An empty string on either side never matches.
TEST(ManPages, ManSectionServes) {
    struct Case {
        const char* wanted;
        const char* page;
        bool serves;
    } cases[] = {
        {"3", "3", true},       {"3", "3perl", false}, {"3", "3ssl", false}, {"3p", "3p", true},
        {"3p", "3posix", true}, {"3P", "3p", true},    {"3p", "3", false},   {"2", "3", false},
        {"1ssl", "1ssl", true}, {"n", "n", true},      {"3", "", false},     {"", "3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManSectionServes(c.wanted, c.page), c.serves) << c.wanted << " for " << c.page;
}

TEST_F(ManLookupTest, HostileWordsNeverRunMan) {
    // A man that notes each argument on a line of its own, then names a page.
    const std::string log = pages.Dir().File("man.log");
    // PATH becomes this one folder, so the lookup can reach no other man. The script appends to
    // its log, so the log exists as soon as man has been started even once.
    test::ScopedEnv path("PATH", pages.FakeProgram("man", "for a in \"$@\"; do echo \"$a\" >>'" + log +
                                                              "'; done\necho /fake/man1/page.1\n"));
    // Each word would do harm in a different way: as shell syntax, as an option to man, or by
    // splitting into two arguments.
    for (const char* word : {"printf;touch pwned", "$(touch pwned)", "`touch pwned`", "-H", "--html=x", "a b"}) {
        ManLookup lookup = FindManPage(word, Source("man:3"));
        EXPECT_FALSE(lookup.page) << word;
    }
    EXPECT_FALSE(test::FileExists(log)) << "man was run for a refused word";

    // An accepted word shows that the fake man is really reached; without this the missing log
    // above would prove nothing. The path comes from what man prints, and the file need not exist.
    ManLookup lookup = FindManPage("c++", Source("man:1"));
    ASSERT_TRUE(lookup.page);
    EXPECT_EQ(lookup.page->path, "/fake/man1/page.1");
    // One argument to a line makes any splitting visible. The "--" before the word ends man's
    // options.
    EXPECT_EQ(test::ReadFileBytes(log), "-w\n-a\n-S\n1\n--\nc++\n") << "the word goes to man as one argument";
}

// Section 3p is served by 3pm as well as by 3p, and the fake man lists 3pm first. Taking the first
// page that serves would open the Perl page, so an exact match has to be looked for before a
// longer one. Plain 3 is served by neither and finds nothing.
TEST_F(ManLookupTest, AnExactSectionWinsOverALongerOneListedFirst) {
    // As man lists them on a system with Perl's open.3pm beside the POSIX open.3p.
    test::ScopedEnv path("PATH", pages.FakeProgram("man", "printf '/m/man3/open.3pm\\n/m/man3/open.3p\\n'\n"));
    struct Case {
        const char* item;
        const char* path;
    } cases[] = {
        {"man:3p", "/m/man3/open.3p"},
        {"man:3pm", "/m/man3/open.3pm"},
        {"man:3", ""},
        {"man", "/m/man3/open.3pm"},  // man's own order
    };
    for (const Case& c : cases) {
        ManLookup lookup = FindManPage("open", Source(c.item));
        EXPECT_EQ(lookup.page ? lookup.page->path : std::string(), c.path) << c.item;
    }
}

// An empty folder as PATH leaves no program to run. The lookup must then tell "man is missing"
// from "no such page", as the two lead to different messages, and formatting must fail with a
// reason instead of giving empty text.
TEST_F(ManLookupTest, MissingManIsReported) {
    test::TempDir empty;
    test::ScopedEnv path("PATH", empty.Path());
    ManLookup lookup = FindManPage("memchr", Source("man:3,2"));
    EXPECT_TRUE(lookup.manMissing);
    EXPECT_FALSE(lookup.page);
    EXPECT_EQ(FormatManPage(pages.PagePath("memchr", "3"), 80).failure,
              kManNotFormattedMessage + pages.PagePath("memchr", "3"))
        << "neither man nor groff can be run";
}

TEST_F(ManLookupTest, FormatsForTheWidthWithBoldAndUnderline) {
    // Two widths prove that the number is obeyed: at 72 the longest line must exceed 54, which a
    // page laid out for 40 can't reach.
    for (int columns : {40, 72}) {
        const FormattedManPage formatted = FormatManPage(pages.PagePath("memchr", "3"), columns);
        ASSERT_FALSE(formatted.text.empty());
        EXPECT_EQ(formatted.failure, "");
        const ManPageText text = DecodeManOutput(formatted.text);
        const std::string plain = text.Plain();
        std::size_t longest = 0;
        // Walks the text line by line. After the last newline find gives npos, which min turns
        // into the end of the text, and end + 1 then ends the loop. For "ab\ncde" the lengths are
        // 2 and 3.
        for (std::size_t start = 0; start < plain.size();) {
            std::size_t end = std::min(plain.find('\n', start), plain.size());
            longest = std::max(longest, end - start);
            start = end + 1;
        }
        EXPECT_LE(longest, static_cast<std::size_t>(columns)) << plain;
        EXPECT_GT(longest, static_cast<std::size_t>(columns) * 3 / 4) << "the text fills the width";
        // Gives the style of the first run that holds the text, or -1, which equals no style, when
        // none does. Runs end where the style changes, so the checks use single words: a plain
        // blank inside a bold heading would split it into two runs.
        auto styleOf = [&](const std::string& shown) {
            for (const ManRun& run : text.runs)
                if (run.text.find(shown) != std::string::npos)
                    return static_cast<int>(run.style);
            return -1;
        };
        EXPECT_EQ(styleOf("ALSO"), kManBold);
        EXPECT_EQ(styleOf("DESCRIPTION"), kManBold);
        EXPECT_EQ(styleOf("size_t"), kManBold);
        EXPECT_EQ(styleOf("bytes"), kManPlain);
        // The argument names are underlined (".I n", ".BI ... s").
        bool underlined = std::any_of(text.runs.begin(), text.runs.end(),
                                      [](const ManRun& run) { return run.text == "n" && run.style == kManUnderline; });
        // The run must be exactly "n"; a search for the letter inside runs would hit ordinary
        // words.
        EXPECT_TRUE(underlined);
        bool linked =
            std::any_of(text.runs.begin(), text.runs.end(), [](const ManRun& run) { return run.link == "open(2)"; });
        EXPECT_TRUE(linked) << "SEE ALSO names open(2)";
    }
}

TEST_F(ManLookupTest, APageThatCannotBeFormattedIsRefusedWithItsReason) {
    // man -l of a missing file fails; nothing is shown as a page then.
    const std::string missing = pages.Dir().File("man3/missing.3");
    EXPECT_EQ(FormatManPage(missing, 80).failure, kManNotFormattedMessage + missing);

    // A page file of absurd size never reaches the formatter.
    const std::string huge = pages.Dir().File("huge.1");
    // The heading line adds 11 bytes to a body that is already as long as the limit, so the file
    // is just over it.
    test::WriteFileBytes(huge, ".TH HUGE 1\n" + std::string(kMaxManPageFileBytes, 'x'));
    const std::string log = pages.Dir().File("man.log");
    {
        // The fake man is on PATH only within this block. The endless pages below need the real
        // one again.
        test::ScopedEnv path("PATH", pages.FakeProgram("man", "echo run >>'" + log + "'\n"));
        EXPECT_EQ(FormatManPage(huge, 80).failure, kManTooLargeMessage + huge);
    }
    // No log means the size was checked before any program was started.
    EXPECT_FALSE(test::FileExists(log));

    // A small page that loops forever, printing as it goes: man is stopped at the limit.
    const std::string endless = pages.Dir().File("endless.1");
    // The roff loop condition is the constant 1, so the formatter never ends by itself and one of
    // the two limits has to stop it.
    test::WriteFileBytes(endless, ".TH ENDLESS 1\n.SH NAME\nendless\n.while 1 \\{\\\nword\n.br\n.\\}\n");
    // Each call makes one limit tight and the other generous, so that it is clear which was hit:
    // first 256 KiB of output with a full minute, then 1 GiB with half a second. The messages
    // differ accordingly.
    EXPECT_EQ(FormatManPage(endless, 80, ProgramLimits{256 * 1024, std::chrono::seconds(60)}).failure,
              kManTooLargeMessage + endless);
    // The same page given less time than it takes to fill the limit.
    EXPECT_EQ(FormatManPage(endless, 80, ProgramLimits{std::size_t{1} << 30, std::chrono::milliseconds(500)}).failure,
              kManTooSlowMessage + endless);
}

}  // namespace
}  // namespace lum
