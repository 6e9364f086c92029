#pragma once
// Which language a file is written in, told from its name and, for scripts without an
// extension, its "#!" line. Every feature that treats languages differently (colouring,
// comment toggling, indentation) asks here, so that a Makefile is a Makefile everywhere.

#include <string_view>

namespace lum {

enum class Language { Plain, C, Cpp, Make, CMake, Shell, Python, Json, Yaml, Markdown, Ini };

struct LanguageFacts {
    Language language = Language::Plain;
    std::string_view name;         // as the status bar and the menus show it
    std::string_view lineComment;  // empty where the language has none (JSON, Markdown)
};

const LanguageFacts& FactsOf(Language language);

// path may be a whole path or a bare name; only its last component counts. firstLine is
// the file's first line without its line end (empty when unknown) and is read only when
// the name says nothing.
Language LanguageOfFile(std::string_view path, std::string_view firstLine = {});

}  // namespace lum
