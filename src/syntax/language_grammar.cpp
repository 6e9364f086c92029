/*
 * Finds a language's grammar in two steps: a small table here gives the grammar's name, and that
 * name is looked up among GrammarPackages(). A language without a row, or whose name no package
 * bears, gets nullptr.
 */
#include "syntax/language_grammar.h"

#include <array>

#include "syntax/grammar_table.h"

namespace lum {
namespace {

struct LanguageGrammar {
    Language language;
    // Compared as a whole with GrammarPackage::name, so it must be spelled as the package spells
    // it.
    std::string_view grammar;
};

// clang-format off
constexpr std::array<LanguageGrammar, 9> kLanguageGrammars = {{
    {Language::C,        "c"},
    {Language::Cpp,      "cpp"},
    {Language::Make,     "make"},
    {Language::Shell,    "bash"},
    {Language::Python,   "python"},
    {Language::Json,     "json"},
    {Language::Yaml,     "yaml"},
    {Language::Markdown, "markdown"},
    {Language::CMake,    ""},
}};
// clang-format on

}  // namespace

const GrammarPackage* GrammarOf(Language language) {
    for (const LanguageGrammar& row : kLanguageGrammars) {
        if (row.language != language || row.grammar.empty())
            continue;
        for (const GrammarPackage& grammar : GrammarPackages()) {
            if (grammar.name == row.grammar)
                return &grammar;
        }
    }
    return nullptr;
}

// Independent of the table above.
bool SplitsCppKeywords(Language language) { return language == Language::Cpp || language == Language::C; }

}  // namespace lum
