/*
 * Tells a file's language from the whole file name first, then the extension, then the interpreter
 * on a "#!" line. Each step searches a constant table through Lookup, where Plain doubles as the
 * answer for no match and sends the search on to the next step. The helpers cut views out of the
 * caller's strings, so nothing is copied and no state is kept between calls.
 */
#include "display/file_language.h"

#include <array>

namespace lum {

namespace {

// clang-format off
constexpr std::array<LanguageFacts, 11> kLanguages = {{
    {Language::Plain,    "Plain text", ""},
    {Language::C,        "C",          "//"},
    {Language::Cpp,      "C++",        "//"},
    {Language::Make,     "Makefile",   "#"},
    {Language::CMake,    "CMake",      "#"},
    {Language::Shell,    "Shell",      "#"},
    {Language::Python,   "Python",     "#"},
    {Language::Json,     "JSON",       ""},
    {Language::Yaml,     "YAML",       "#"},
    {Language::Markdown, "Markdown",   ""},
    {Language::Ini,      "INI",        ";"},
}};

// An entry mapped to Plain would have no effect, since callers take Plain from Lookup as a miss.
struct NamePattern {
    std::string_view text;
    Language language;
};

// Whole file names, matched exactly (Linux names are case-sensitive, but make reads both
// spellings of its file).
constexpr std::array<NamePattern, 7> kFileNames = {{
    {"Makefile", Language::Make},   {"makefile", Language::Make},
    {"GNUmakefile", Language::Make}, {"CMakeLists.txt", Language::CMake},
    {".bashrc", Language::Shell},   {".profile", Language::Shell},
    {".editorconfig", Language::Ini},
}};

// Extensions after the last dot, matched exactly.
constexpr std::array<NamePattern, 27> kExtensions = {{
    {"c", Language::C},        {"h", Language::C},
    {"cpp", Language::Cpp},    {"hpp", Language::Cpp},   {"cc", Language::Cpp},
    {"cxx", Language::Cpp},    {"hh", Language::Cpp},    {"hxx", Language::Cpp},
    {"C", Language::Cpp},      {"H", Language::Cpp},
    {"mk", Language::Make},    {"mak", Language::Make},
    {"cmake", Language::CMake},
    {"sh", Language::Shell},   {"bash", Language::Shell},
    {"py", Language::Python},  {"pyw", Language::Python},
    {"json", Language::Json},
    {"yaml", Language::Yaml},  {"yml", Language::Yaml},
    {"md", Language::Markdown}, {"markdown", Language::Markdown},
    {"ini", Language::Ini},    {"cfg", Language::Ini},   {"conf", Language::Ini},
    {"desktop", Language::Ini}, {"INI", Language::Ini},
}};

// Interpreters named by a "#!" line, after any "/usr/bin/env".
constexpr std::array<NamePattern, 7> kInterpreters = {{
    {"sh", Language::Shell},      {"bash", Language::Shell},   {"dash", Language::Shell},
    {"zsh", Language::Shell},     {"python", Language::Python}, {"python3", Language::Python},
    {"make", Language::Make},
}};
// clang-format on

template <std::size_t N>
Language Lookup(const std::array<NamePattern, N>& table, std::string_view text) {
    for (const NamePattern& entry : table) {
        if (entry.text == text)
            return entry.language;
    }
    return Language::Plain;
}

std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Takes the next word off the front of text, leaving text at the blank behind it. Once the words
// run out, both the result and text are empty, so asking again does no harm.
std::string_view NextWord(std::string_view& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return word;
}

// "python3.11" runs Python as much as "python3" does.
std::string_view WithoutVersion(std::string_view program) {
    // A name made only of digits and dots is kept whole rather than cut to nothing.
    const std::size_t end = program.find_last_not_of("0123456789.");
    return end == std::string_view::npos ? program : program.substr(0, end + 1);
}

Language LanguageOfShebang(std::string_view firstLine) {
    if (firstLine.substr(0, 2) != "#!")
        return Language::Plain;
    std::string_view rest = firstLine.substr(2);
    std::string_view program = LastComponent(NextWord(rest));
    if (program == "env") {
        std::string_view argument = NextWord(rest);
        // Options of env come before the program: in "#!/usr/bin/env -S python3 -u" the loop skips
        // "-S" and stops at "python3". An empty argument also ends it, so a line without a program
        // cannot loop forever.
        while (argument.substr(0, 1) == "-")
            argument = NextWord(rest);
        program = LastComponent(argument);
    }
    Language language = Lookup(kInterpreters, program);
    // The exact name goes first; only a miss is tried again without its version, so "bash5" still
    // finds "bash".
    if (language == Language::Plain)
        language = Lookup(kInterpreters, WithoutVersion(program));
    return language;
}

}  // namespace

const LanguageFacts& FactsOf(Language language) {
    for (const LanguageFacts& facts : kLanguages) {
        if (facts.language == language)
            return facts;
    }
    // Reached only for a value without a table entry, which is why Plain has to stay first in
    // kLanguages.
    return kLanguages[0];
}

Language LanguageOfFile(std::string_view path, std::string_view firstLine) {
    const std::string_view name = LastComponent(path);
    Language language = Lookup(kFileNames, name);
    if (language != Language::Plain)
        return language;
    const std::size_t dot = name.find_last_of('.');
    // A dot at index 0 starts a hidden file's name, not an extension: ".json" goes on to the "#!"
    // test, while "a.b.sh" is looked up as "sh".
    if (dot != std::string_view::npos && dot > 0) {
        language = Lookup(kExtensions, name.substr(dot + 1));
        if (language != Language::Plain)
            return language;
    }
    return LanguageOfShebang(firstLine);
}

}  // namespace lum
