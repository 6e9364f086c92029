/*
 * Checks how a file's language is told from its path and, where the name does not settle it, from
 * a "#!" first line. One parameterised test runs over a table of paths and first lines, and a
 * separate test looks at the facts kept for each language. A file that neither rule knows is
 * Plain.
 */
#include "display/file_language.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// One row of the table. An empty firstLine leaves only the path to judge by.
struct LanguageCase {
    const char* path;
    const char* firstLine;
    Language expected;
};

class FileLanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(FileLanguageTest, TellsTheLanguageFromNameThenFirstLine) {
    const LanguageCase& c = GetParam();
    // Both inputs are printed on failure because several rows share the path "run" and differ only
    // in the first line.
    EXPECT_EQ(LanguageOfFile(c.path, c.firstLine), c.expected) << c.path << " / " << c.firstLine;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, FileLanguageTest, testing::Values(
    LanguageCase{"/src/lua/lapi.c", "", Language::C},
    LanguageCase{"lapi.h", "", Language::C},
    LanguageCase{"widget.cpp", "", Language::Cpp},
    LanguageCase{"widget.cc", "", Language::Cpp},
    LanguageCase{"/tree/Makefile", "", Language::Make},
    LanguageCase{"GNUmakefile", "", Language::Make},
    LanguageCase{"rules.mk", "", Language::Make},
    LanguageCase{"/p/CMakeLists.txt", "", Language::CMake},
    LanguageCase{"notes.txt", "", Language::Plain},
    LanguageCase{"FindFoo.cmake", "", Language::CMake},
    LanguageCase{"build.sh", "", Language::Shell},
    LanguageCase{"tool.py", "", Language::Python},
    LanguageCase{"package.json", "", Language::Json},
    LanguageCase{"ci.yml", "", Language::Yaml},
    LanguageCase{"README.md", "", Language::Markdown},
    LanguageCase{"lum.ini", "", Language::Ini},
    // The name wins over the first line; a dot file has no extension.
    LanguageCase{"setup.py", "#!/bin/sh", Language::Python},
    LanguageCase{".bashrc", "", Language::Shell},
    LanguageCase{".py", "", Language::Plain},
    LanguageCase{"/dir.d/configure", "#!/bin/sh", Language::Shell},
    LanguageCase{"run", "#!/usr/bin/env bash", Language::Shell},
    LanguageCase{"run", "#!/usr/bin/env -S python3 -u", Language::Python},
    LanguageCase{"run", "#! /usr/bin/python3.11", Language::Python},
    LanguageCase{"run", "#!/usr/bin/perl", Language::Plain},
    LanguageCase{"run", "# not a shebang", Language::Plain},
    LanguageCase{"run", "#!", Language::Plain}));
// clang-format on

TEST(FileLanguageFactsTest, EveryLanguageHasItsOwnFacts) {
    // The languages are written out by hand, so a new one is checked only once it is added here.
    for (Language language :
         {Language::Plain, Language::C, Language::Cpp, Language::Make, Language::CMake, Language::Shell,
          Language::Python, Language::Json, Language::Yaml, Language::Markdown, Language::Ini}) {
        // Catches facts filed under the wrong language, as when an entry is put in out of order.
        EXPECT_EQ(FactsOf(language).language, language);
        EXPECT_FALSE(FactsOf(language).name.empty());
    }
    EXPECT_EQ(FactsOf(Language::Cpp).lineComment, "//");
    EXPECT_EQ(FactsOf(Language::Make).lineComment, "#");
    EXPECT_EQ(FactsOf(Language::Ini).lineComment, ";");
    // Empty means that the language has no line comment, which holds for JSON.
    EXPECT_EQ(FactsOf(Language::Json).lineComment, "");
}

}  // namespace
}  // namespace lum
