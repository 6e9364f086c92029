// Which library outlines a document, and which files stand for a configured name.

#include <gtest/gtest.h>

#include "outline_help/outliner_host.h"
#include "settings/profile.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(OutlinerHostTest, LibraryIsTheKeyOfTheFileNamesExtension) {
    test::TempDir dir;
    Profile profile(dir.File("LUM.INI"));
    ASSERT_TRUE(profile.WriteString(kOutlinerSection, "C", "CSKETCH.DLL"));
    ASSERT_TRUE(profile.WriteString(kOutlinerSection, "ini", "plancfg.so"));
    const struct {
        const char* path;
        const char* library;
    } cases[] = {
        {"/src/TEST.c", "CSKETCH.DLL"},  // keys compare without case
        {"/src/test.C", "CSKETCH.DLL"}, {"/etc/LUM.INI", "plancfg.so"},
        {"/src/main.cpp", ""},        // no key of its own
        {"/src/Makefile", ""},        // no extension
        {"/src/lib.c/Makefile", ""},  // a folder's dot is no extension
        {"/src/trailing.", ""},         {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutlinerLibraryFor(profile, c.path), c.library) << c.path;
}

TEST(OutlinerHostTest, WithoutAnOutlinerSectionTheShippedPluginsServe) {
    test::TempDir dir;
    Profile profile(dir.File("LUM.INI"));
    ASSERT_TRUE(profile.WriteString("Settings", "TabLength", "4"));
    const struct {
        const char* path;
        const char* library;
    } cases[] = {
        {"/s/a.c", "csketch.so"},
        {"/s/a.cpp", "csketch.so"},
        {"/s/a.cc", "csketch.so"},
        {"/s/a.cxx", "csketch.so"},
        {"/s/a.h", "csketch.so"},
        {"/s/A.HPP", "csketch.so"},
        {"/e/x.ini", "plancfg.so"},
        {"/e/x.cfg", "plancfg.so"},
        {"/a/lum.desktop", "plancfg.so"},
        {"/s/a.py", ""},
        {"/s/Makefile", ""},
        {"/s/a.c.bak", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutlinerLibraryFor(profile, c.path), c.library) << c.path;

    // Once the person has a section, it is the whole answer.
    ASSERT_TRUE(profile.WriteString(kOutlinerSection, "py", "mine.so"));
    EXPECT_EQ(OutlinerLibraryFor(profile, "/s/a.py"), "mine.so");
    EXPECT_EQ(OutlinerLibraryFor(profile, "/s/a.c"), "");
}

TEST(OutlinerHostTest, CandidatesSearchThePluginFolderFirstAndMapWindowsNames) {
    const struct {
        const char* name;
        std::vector<std::string> files;
    } cases[] = {
        {"csketch.so", {"/opt/lum/lib/lum/csketch.so", "csketch.so"}},
        {"CSKETCH.DLL", {"/opt/lum/lib/lum/csketch.so", "csketch.so"}},
        {"PlanCfg.dll", {"/opt/lum/lib/lum/plancfg.so", "plancfg.so"}},
        {"libmine.so.1", {"/opt/lum/lib/lum/libmine.so.1", "libmine.so.1"}},
        // A name with a folder is used as it stands; only its file name is mapped.
        {"/home/Me/Outliners/MINE.DLL", {"/home/Me/Outliners/mine.so"}},
        {"./local.so", {"./local.so"}},
        {".dll", {"/opt/lum/lib/lum/.so", ".so"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutlinerLibraryCandidates(c.name, "/opt/lum/lib/lum/"), c.files) << c.name;
    EXPECT_EQ(OutlinerLibraryCandidates("csketch.so", ""), std::vector<std::string>{"csketch.so"});
}

}  // namespace
}  // namespace lum
