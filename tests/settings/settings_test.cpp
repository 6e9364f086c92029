/*
 * Checks the path of the settings from the profile into the holders for options, printing and
 * application, and back again. The fixture has its own profile, system profile and holders for
 * each test, but the desktop hooks are global and have to be reset. Tests load from given text or
 * change members, save, and then look at the file's bytes or load into fresh holders. Together
 * they fix the defaults, the ranges, the mapping of colour ids and the rule that saving leaves
 * other owners' keys alone.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// A fresh set of holders, so that no test sees what another one loaded.
struct Holders {
    COptions options;
    CPrintOptions print;
    CLumAppSettings app;
    // Hands out pointers to the members, so this object has to outlive the load or save that uses
    // them.
    SettingsHolders Refs() { return {&options, &print, &app}; }
};

class SettingsTest : public ::testing::Test {
protected:
    // The hooks are global and a test's lambdas refer to its local variables, so they must not
    // outlive the test. Clearing them here too makes the start independent of whatever ran before.
    void SetUp() override { g_desktopFlagHooks = {}; }
    void TearDown() override { g_desktopFlagHooks = {}; }

    // The default system text sets MAPI to 0, so the mail flag does not depend on the programs
    // found in the PATH of the machine that runs the tests.
    void Load(const std::string& profileText, const std::string& systemText = "[Mail]\nMAPI=0\n") {
        WriteFileBytes(path, profileText);
        WriteFileBytes(systemPath, systemText);
        LoadSettings(profile, systemProfile, holders.Refs());
    }

    test::TempDir dir;
    std::string path = dir.File("LUM.INI");
    std::string systemPath = dir.File("WIN.INI");
    // Both profiles are made before their files exist. Load writes the files later, also several
    // times in one test, and relies on the profiles noticing the change.
    Profile profile{path};
    Profile systemProfile{systemPath};
    Holders holders;
};

// What a first start shows, member by member.
void ExpectFirstStartValues(Holders& h) {
    // Used for new holders, for a load without a file and for a load from an unreadable one, so
    // these three ways have to agree on the same values.
    const COptions& o = h.options;
    EXPECT_TRUE(o.m_autoIndent);
    EXPECT_TRUE(o.m_backup);
    EXPECT_FALSE(o.m_notebookCursor);
    EXPECT_TRUE(o.m_permanentFileList);
    EXPECT_EQ(o.m_autoSaveMinutes, 0);
    EXPECT_EQ(o.m_tabLength, 8);
    EXPECT_FALSE(o.m_useBlanks);
    EXPECT_FALSE(o.m_autoSave);
    EXPECT_FALSE(o.m_saveOnFocusLoss);
    EXPECT_TRUE(o.m_lineCutCopy);
    EXPECT_TRUE(o.m_restoreDesktop);
    EXPECT_EQ(o.m_defaultFontName, "");
    EXPECT_TRUE(o.m_lineNumbers);
    EXPECT_TRUE(o.m_highlightCurrentLine);

    const CPrintOptions& p = h.print;
    EXPECT_EQ(p.m_header, "$File$    $Date$    $Time$");
    EXPECT_EQ(p.m_footer, "-$Page$-");
    EXPECT_EQ(p.m_headerStyle, 0);
    EXPECT_EQ(p.m_footerStyle, 1);
    EXPECT_FALSE(p.m_printLineNumbers);
    EXPECT_TRUE(p.m_printColor);
    EXPECT_FALSE(p.m_printBold);
    EXPECT_FALSE(p.m_printItalic);
    EXPECT_FALSE(p.m_printUnderline);

    const CLumAppSettings& a = h.app;
    EXPECT_EQ(a.m_fontName, "Fixedsys");
    EXPECT_EQ(a.m_fontHeight, -12);
    EXPECT_EQ(a.m_fontWeight, 400);
    EXPECT_EQ(a.m_fontCharset, 0);
    EXPECT_EQ(a.m_fontFamily, 1);
    EXPECT_TRUE(a.m_showToolBar);
    EXPECT_TRUE(a.m_showToolBar2);
    EXPECT_TRUE(a.m_showStatusBar);
    EXPECT_TRUE(a.m_showOpenWindow);
    EXPECT_TRUE(a.m_showTabBar);
    EXPECT_TRUE(a.m_colorMode);
    EXPECT_FALSE(a.m_fullCColoring);
    EXPECT_EQ(a.m_colorSizeLimitMB, 32);
    EXPECT_EQ(a.m_lastWorkset, "");
    EXPECT_EQ(a.m_fileFilters, BuiltInFileFilters());

    // The colours are written out here and not taken from PaletteColor, so a mistake in the
    // palette cannot hide by being on both sides of the comparison.
    const Rgb black{0, 0, 0}, white{255, 255, 255}, blue{0, 0, 255}, darkGreen{0, 128, 0}, teal{0, 128, 128};
    const Rgb grey{128, 128, 128}, lightGrey{192, 192, 192};
    const Rgb darkRed{128, 0, 0}, purple{128, 0, 128}, darkBlue{0, 0, 128}, olive{128, 128, 0};
    // Id and colour are checked separately, because several ids share a colour: 1069 and 1085 are
    // both black, 1070 and 1086 both white. The error and warning slots are not in this table;
    // their ids are checked in the text of the first save below.
    struct Slot {
        ColorSlotIndex index;
        int id;
        Rgb rgb;
    } slots[] = {
        // clang-format off
        {kColorText, 1069, black},        {kColorTextBk, 1086, white},
        {kColorMarked, 1070, white},      {kColorMarkedBk, 1085, black},
        {kColorBookmark, 1069, black},    {kColorBookmarkBk, 1084, teal},
        {kColorCText, 1073, blue},        {kColorCBk, 1086, white},
        {kColorCppText, 1073, blue},      {kColorCppBk, 1086, white},
        {kColorComment, 1080, darkGreen}, {kColorCommentBk, 1086, white},
        {kColorPreprocessor, 1073, blue}, {kColorPreprocessorBk, 1086, white},
        {kColorLineNumber, 1077, grey},   {kColorLineNumberBk, 1086, white},
        {kColorCurrentLine, 1069, black}, {kColorCurrentLineBk, 1094, lightGrey},
        {kColorString, 1079, darkRed},    {kColorStringBk, 1086, white},
        {kColorNumber, 1083, purple},     {kColorNumberBk, 1086, white},
        {kColorType, 1084, teal},         {kColorTypeBk, 1086, white},
        {kColorFunction, 1081, darkBlue}, {kColorFunctionBk, 1086, white},
        {kColorConstant, 1082, olive},    {kColorConstantBk, 1086, white},
        {kColorOperator, 1077, grey},     {kColorOperatorBk, 1086, white},
        // clang-format on
    };
    for (const Slot& s : slots) {
        EXPECT_EQ(a.m_colors[s.index].id, s.id) << s.index;
        EXPECT_EQ(a.m_colors[s.index].rgb, s.rgb) << s.index;
    }
}

TEST_F(SettingsTest, NewHoldersCarryTheDefaults) {
    ExpectFirstStartValues(holders);
    // The global holders are read without a load, so their constructors alone must give the
    // defaults. A test in the same process that changed them would make this fail.
    EXPECT_EQ(g_options.m_tabLength, 8);
    EXPECT_EQ(g_printOptions.m_footer, "-$Page$-");
    EXPECT_EQ(g_appSettings.m_colors[kColorBookmarkBk].id, 1084);
}

TEST_F(SettingsTest, FirstStartWithoutProfileGivesEveryDefault) {
    // Values that differ from the defaults come first. A load that only set the members whose keys
    // it finds would leave them as they are.
    holders.options.m_tabLength = 3;
    holders.print.m_header = "changed";
    holders.app.m_colors[kColorText] = {1072, PaletteColor(1072)};
    LoadSettings(profile, systemProfile, holders.Refs());
    ExpectFirstStartValues(holders);
    EXPECT_FALSE(test::FileExists(path));
    // These two have no member in the holders. No default is passed in, so the 1 comes from the
    // setting's own default.
    EXPECT_EQ(ReadIntSetting(profile, "Options", "Splash"), 1);
    EXPECT_EQ(ReadIntSetting(profile, "Tips", "Show"), 1);
}

TEST_F(SettingsTest, FirstExitWritesEveryKeyOfTheTable) {
    LoadSettings(profile, systemProfile, holders.Refs());
    SaveSettings(profile, holders.Refs());
    // The whole file is compared, so the order and spelling of sections and keys are fixed as
    // well, and a new saved key has to be added here. Splash and the Show key of [Tips] do not
    // appear: saving the holders does not write them.
    EXPECT_EQ(ReadFileBytes(path),
              "[Settings]\nSaveDeskTop=1\n\n"
              "[Options]\nAutoIndent=1\nBackup=1\nCursor=0\nIntervall=0\nTabLength=8\n"
              "UseBlanks=0\nAutoSave=0\nSave on focus=0\nColorMode=1\nBRIEFkeys=1\n"
              "Fontname=Fixedsys\nFontheight=-12\nFontweight=400\nCharset=0\nEncoding=auto\nKeymap=Classic\n"
              "FontFamily=1\nToolBar=1\nToolBar2=1\nStatusBar=1\nOpenDlg=1\nTabBar=1\nLineNumbers=1\n"
              "HighlightCurrentLine=1\nWrapLongLines=0\nFullCColoring=0\nColorSizeLimit=32\nSmartIndent=1\n"
              "Theme=System\n\n"
              "[Filelist]\nPermanent=1\n\n"
              "[Window]\nLast Set=\n\n"
              "[Search]\nIncludeSubfolders=0\nRegexSyntax=0\n\n"
              "[Printing]\nHeader=$File$    $Date$    $Time$\nFooter=-$Page$-\nHeader style=0\n"
              "Footer style=1\nLine numbers=0\nColor syntax=1\nSyntax Bold=0\nSyntax Italic=0\n"
              "Syntax Underline=0\n\n"
              "[Colors]\nText=1069\nTextBk=1086\nMarked=1070\nMarkedBk=1085\nBookmark=1069\n"
              "BookmarkBk=1084\nCText=1073\nCBk=1086\nCppText=1073\nCppBk=1086\nComment=1080\n"
              "CommentBk=1086\nPreprocessor=1073\nPreprocessorBk=1086\nLineNumber=1077\nLineNumberBk=1086\n"
              "CurrentLine=1069\nCurrentLineBk=1094\nError=1071\nErrorBk=1086\nWarning=1082\nWarningBk=1086\n"
              "String=1079\nStringBk=1086\n"
              "Number=1083\nNumberBk=1086\nType=1084\nTypeBk=1086\nFunction=1081\nFunctionBk=1086\n"
              "Constant=1082\nConstantBk=1086\nOperator=1077\nOperatorBk=1086\n"
              "\n[Dark Colors]\nText=1078\nTextBk=1085\nMarked=1070\nMarkedBk=1093\nBookmark=1070\n"
              "BookmarkBk=1100\nCText=1076\nCBk=1085\nCppText=1074\nCppBk=1085\nComment=1072\n"
              "CommentBk=1085\nPreprocessor=1075\nPreprocessorBk=1085\nLineNumber=1077\nLineNumberBk=1085\n"
              "CurrentLine=1078\nCurrentLineBk=1097\nError=1071\nErrorBk=1085\nWarning=1074\nWarningBk=1085\n"
              "String=1071\nStringBk=1085\nNumber=1075\nNumberBk=1085\nType=1084\nTypeBk=1085\nFunction=1070\n"
              "FunctionBk=1085\nConstant=1082\nConstantBk=1085\nOperator=1077\nOperatorBk=1085\n");
}

TEST_F(SettingsTest, ChangedValuesComeBackAfterSaving) {
    holders.options.m_useBlanks = true;
    holders.options.m_tabLength = 4;
    holders.options.m_restoreDesktop = false;
    holders.print.m_header = "$File$ page $Page$";
    holders.print.m_footerStyle = 2;
    holders.app.m_fontName = "DejaVu Sans Mono";
    holders.app.m_fontHeight = -17;
    holders.app.m_lastWorkset = "/home/me/project.set";
    holders.app.m_colors[kColorMarkedBk] = {1099, PaletteColor(1099)};
    SaveSettings(profile, holders.Refs());
    EXPECT_NE(ReadFileBytes(path).find("Fontheight=-17\n"), std::string::npos);

    // Fresh holders start from the defaults, so the values checked below can only have come from
    // the file.
    Holders loaded;
    LoadSettings(profile, systemProfile, loaded.Refs());
    EXPECT_TRUE(loaded.options.m_useBlanks);
    EXPECT_EQ(loaded.options.m_tabLength, 4);
    EXPECT_FALSE(loaded.options.m_restoreDesktop);
    EXPECT_EQ(loaded.print.m_header, "$File$ page $Page$");
    EXPECT_EQ(loaded.print.m_footerStyle, 2);
    EXPECT_EQ(loaded.app.m_fontName, "DejaVu Sans Mono");
    EXPECT_EQ(loaded.app.m_fontHeight, -17);
    EXPECT_EQ(loaded.app.m_lastWorkset, "/home/me/project.set");
    EXPECT_EQ(loaded.app.m_colors[kColorMarkedBk].id, 1099);
    // 1099 lies in the second run of button ids, 16 above 1083, and gives the same purple.
    EXPECT_EQ(loaded.app.m_colors[kColorMarkedBk].rgb, (Rgb{128, 0, 128}));
}

TEST_F(SettingsTest, SavingKeepsWhatOtherOwnersWrote) {
    Load(
        "[Options]\nSplash=0\nTabLength=4\n[Tools]\nMenu1=&Make\n[Tips]\nShow=0\nLastPos=42\n"
        "[Extensions]\n1=C;*.c\n[Search]\n0=foo\n");
    SaveSettings(profile, holders.Refs());
    std::string text = ReadFileBytes(path);
    // The find must give 0: [Options] stays at the top, Splash keeps its place, and TabLength is
    // replaced where it stood with the 4 that was loaded.
    EXPECT_EQ(text.find("[Options]\nSplash=0\nTabLength=4\n"), 0u) << text;
    // The saved settings also have keys in [Search]. They are added after 0=foo, so the block with
    // the search text stays in one piece.
    for (const char* kept :
         {"[Tools]\nMenu1=&Make\n", "[Tips]\nShow=0\nLastPos=42\n", "[Extensions]\n1=C;*.c\n", "[Search]\n0=foo\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(ReadIntSetting(profile, "options", "splash"), 0);
    EXPECT_EQ(ReadIntSetting(profile, "Tips", "Show"), 0);
}

TEST_F(SettingsTest, ColorsFollowTheButtonIdAndKeepIt) {
    // 1096 and 1100 are the second ids of the colours 1080 and 1084. 5 is no button id at all and
    // shows as black.
    Load("[Colors]\nComment=1096\nText=5\nCText=1100\n");
    EXPECT_EQ(holders.app.m_colors[kColorComment].rgb, (Rgb{0, 128, 0}));
    EXPECT_EQ(holders.app.m_colors[kColorComment].rgb, PaletteColor(1080));
    EXPECT_EQ(holders.app.m_colors[kColorText].rgb, (Rgb{0, 0, 0}));
    EXPECT_EQ(holders.app.m_colors[kColorCText].rgb, (Rgb{0, 128, 128}));
    SaveSettings(profile, holders.Refs());
    // The id is saved as it was read. Working it out again from the colour would turn 1096 into
    // 1080 and 5 into some id for black.
    EXPECT_EQ(profile.GetInt("Colors", "Comment", 0), 1096);
    EXPECT_EQ(profile.GetInt("Colors", "Text", 0), 5);
}

TEST(PaletteTest, ButtonIdsMapOntoSixteenColours) {
    // The ids form two runs of sixteen, 1069 to 1084 and 1085 to 1100, and the second repeats the
    // colours of the first: 1096 - 16 = 1080, dark green. Ids outside both runs give black; 1068
    // and 1101 are the nearest ones on either side.
    struct Case {
        int id;
        Rgb rgb;
    } cases[] = {
        {1069, {0, 0, 0}},       {1070, {255, 255, 255}}, {1071, {255, 0, 0}},   {1076, {0, 255, 255}},
        {1077, {128, 128, 128}}, {1078, {192, 192, 192}}, {1080, {0, 128, 0}},   {1084, {0, 128, 128}},
        {1085, {0, 0, 0}},       {1096, {0, 128, 0}},     {1100, {0, 128, 128}}, {1068, {0, 0, 0}},
        {1101, {0, 0, 0}},       {0, {0, 0, 0}},          {-1069, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteColor(c.id), c.rgb) << c.id;
}

TEST_F(SettingsTest, OutOfRangeValuesAreClamped) {
    // The limits are 1 to 32 for the tab length and 0 to 60 for the minutes. "abc" reads as 0 and
    // is then raised to 1, so a garbled tab length does not give the default of 8. 99999999999
    // first stops at the largest int and is then cut to 60.
    struct Case {
        const char* text;
        int tabLength;
        int minutes;
    } cases[] = {
        {"TabLength=0\nIntervall=-1\n", 1, 0},
        {"TabLength=-8\nIntervall=61\n", 1, 60},
        {"TabLength=33\nIntervall=99999999999\n", 32, 60},
        {"TabLength=1\nIntervall=60\n", 1, 60},
        {"TabLength=32\nIntervall=0\n", 32, 0},
        {"TabLength=abc\nIntervall=\n", 1, 0},
    };
    for (const Case& c : cases) {
        Load(std::string("[Options]\n") + c.text);
        EXPECT_EQ(holders.options.m_tabLength, c.tabLength) << c.text;
        EXPECT_EQ(holders.options.m_autoSaveMinutes, c.minutes) << c.text;
    }
}

TEST_F(SettingsTest, DamagedProfileLoadsAndSavesWithoutHarm) {
    std::string binary;
    // 131 is odd, so each run of 256 steps passes through every byte value once, zeros and line
    // ends included. The formula gives the same bytes each time, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) % 256);
    // Kept as an array because of the zero byte inside: its size is still known, while a plain C
    // string would end at that byte. The row below leaves out only the closing zero.
    constexpr char withZero[] = "[Options\nTabLength=4\n=5\n==\n[]\n[Colors]\nComment=\0\n";
    // The later rows hold a font name of 1 MB without a final line feed, a key before any section,
    // a header with one bracket too many, and 100000 empty lines before the first section.
    const std::string damaged[] = {
        binary,
        std::string(withZero, sizeof withZero - 1),
        "[Options]\nFontname=" + std::string(1 << 20, 'x') + "\nTabLength=2",
        "TabLength=4\n[Options]]\nAutoIndent=yes\n[Printing]\nHeader style=-7\n",
        std::string(100000, '\n') + "[Colors]\nComment=99999999999\n",
    };
    for (const std::string& text : damaged) {
        Load(text);
        EXPECT_GE(holders.options.m_tabLength, 1);
        EXPECT_LE(holders.options.m_tabLength, 32);
        SaveSettings(profile, holders.Refs());
        // What was read from the damaged text has to survive a save and a second load. A value
        // that changed on the way would drift a little further with each start of the program.
        Holders again;
        LoadSettings(profile, systemProfile, again.Refs());
        EXPECT_EQ(again.options.m_tabLength, holders.options.m_tabLength);
        EXPECT_EQ(again.app.m_fontName, holders.app.m_fontName);
    }
}

TEST_F(SettingsTest, UnreadableProfileGivesDefaultsAndIsNotReplaced) {
    // A folder in the profile's place cannot be read, also not by root.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    LoadSettings(profile, systemProfile, holders.Refs());
    ExpectFirstStartValues(holders);
    // The save has no file it could read or replace, and the check below makes sure that the
    // folder is still there and still a folder.
    SaveSettings(profile, holders.Refs());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(SettingsTest, MailFlagComesFromTheSystemProfileOrThePath) {
    std::string bin = dir.File("bin");
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    // Stands in for the mail program. It needs its execute bit to count as a command in the PATH,
    // and the second folder stays empty for the cases without one.
    WriteFileBytes(bin + "/xdg-email", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((bin + "/xdg-email").c_str(), 0700), 0);
    std::string empty = dir.File("empty");
    ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);

    // The MAPI key decides whenever it is present, even with an empty value, which reads as 0: the
    // rows with bin and such a key give false. Only without the key does the PATH decide, as the
    // rows with an empty system text and with Other=1 show.
    struct Case {
        const char* system;
        const std::string& pathList;
        bool offered;
    } cases[] = {
        {"[Mail]\nMAPI=1\n", empty, true},   {"[Mail]\nMAPI=0\n", bin, false},
        {"[mail]\nmapi=\n", bin, false},     {"", bin, true},
        {"[Mail]\nOther=1\n", empty, false},
    };
    for (const Case& c : cases) {
        // Has to be set before Load, since the flag is worked out while loading.
        test::ScopedEnv pathEnv("PATH", c.pathList);
        Load("", c.system);
        EXPECT_EQ(holders.app.m_mapiAvailable, c.offered) << c.system << " PATH=" << c.pathList;
    }
}

TEST_F(SettingsTest, RestoreDesktopGoesThroughTheDesktopHooks) {
    // Starts as true, so the false checked below proves that the hook was called with the value
    // from the file.
    bool loadedValue = true;
    g_desktopFlagHooks.onLoad = [&](bool restore) { loadedValue = restore; };
    Load("[settings]\nSaveDesktop=0\nZOrder=1,2\n");
    EXPECT_FALSE(loadedValue);
    EXPECT_FALSE(holders.options.m_restoreDesktop);

    // Set against the 0 in the file, so the hook must get the holder's value and not the stored
    // one.
    holders.options.m_restoreDesktop = true;
    int calls = 0;
    // Runs inside the save's batch, so its own write waits together with the others and reaches
    // the disk with them.
    g_desktopFlagHooks.onSave = [&](Profile& p, bool restore) {
        ++calls;
        EXPECT_TRUE(restore);
        // The hand-over comes first, and nothing reaches the disk before the whole save.
        EXPECT_FALSE(p.Find("Options", "AutoIndent"));
        EXPECT_EQ(ReadFileBytes(path), "[settings]\nSaveDesktop=0\nZOrder=1,2\n");
        p.WriteInt("Settings", "SaveDesktop", restore ? 1 : 0);
    };
    SaveSettings(profile, holders.Refs());
    EXPECT_EQ(calls, 1);
    // The key has the hook's spelling, SaveDesktop. If the save had written it as well, it would
    // read SaveDeskTop, as in the next test.
    EXPECT_EQ(ReadFileBytes(path).find("[settings]\nSaveDesktop=1\nZOrder=1,2\n"), 0u);
}

TEST_F(SettingsTest, WithoutDesktopHookTheKeyIsWrittenInPlace) {
    Load("[Settings]\nsavedesktop=1\nZOrder=\n");
    holders.options.m_restoreDesktop = false;
    SaveSettings(profile, holders.Refs());
    // With no hook set the save writes the key itself, in the table's spelling, and the ZOrder
    // line after it stays where it was.
    EXPECT_EQ(ReadFileBytes(path).find("[Settings]\nSaveDeskTop=0\nZOrder=\n"), 0u);
}

TEST(SettingKeysTest, LookupIgnoresCaseAndKnowsEveryKeyOnce) {
    const SettingKey* row = FindSettingKey("options", "SAVE ON FOCUS");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, "Save on focus");
    EXPECT_EQ(FindSettingKey("Options", "NoSuchKey"), nullptr);
    for (const SettingKey& key : SettingKeys())
        EXPECT_EQ(FindSettingKey(key.section, key.key), &key) << key.section << " " << key.key;
    // This number has to be changed together with the table whenever a key is added or removed.
    EXPECT_EQ(SettingKeys().size(), 79u);
}

}  // namespace
}  // namespace lum
