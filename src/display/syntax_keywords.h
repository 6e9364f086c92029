#pragma once
// The colour classes of C and C++ source text and the three keyword tables that decide
// which whole words are coloured. A word matches an entry only when the two are equal
// byte for byte: "Int" and "integer" are not "int".

#include <array>
#include <cstdint>
#include <string_view>

namespace lum {

// Each class is drawn in its own colour pair; Plain keeps whatever colours the caller
// has set for the line. The scanner gives the first five; the classes from String on
// come from the grammars of the other languages (syntax/).
enum class SyntaxClass : std::uint8_t {
    Plain,
    CKeyword,
    CppKeyword,
    Preprocessor,
    Comment,
    String,
    Number,
    Type,
    Function,
    Constant,
    Operator,
};
inline constexpr int kSyntaxClassCount = 11;

// The "#" belongs to the word, so "# define" (with a blank) is not a directive.
inline constexpr std::array<std::string_view, 12> kPreprocessorTable = {
    "#define", "#error", "#include", "#elif",  "#if",     "#line",
    "#else",   "#ifdef", "#pragma",  "#endif", "#ifndef", "#undef",
};

// Beside the language's keywords this holds the compilers' own extensions and the
// conventional names of the program entry and its arguments.
inline constexpr std::array<std::string_view, 59> kCKeywordTable = {
    "_asm",       "_based",    "_cdecl",   "_emit",     "_export",
    "_far",       "_fastcall", "_fortran", "_huge",     "_inline",
    "_interrupt", "_loadds",   "_near",    "_saveregs", "_segment",
    "_segname",   "_self",     "_setargv", "_setenvp",  "_set_new_handler",
    "_pascal",    "argc",      "argv",     "auto",      "break",
    "case",       "char",      "const",    "continue",  "default",
    "do",         "double",    "else",     "enum",      "envp",
    "extern",     "far",       "float",    "for",       "goto",
    "if",         "int",       "long",     "main",      "near",
    "register",   "return",    "short",    "signed",    "sizeof",
    "static",     "struct",    "switch",   "typedef",   "union",
    "unsigned",   "void",      "volatile", "while",
};

inline constexpr std::array<std::string_view, 15> kCppKeywordTable = {
    "__multiple_inheritance",
    "__single_inheritance",
    "__virtual_inheritance",
    "class",
    "delete",
    "friend",
    "inline",
    "new",
    "operator",
    "private",
    "protected",
    "public",
    "this",
    "try",
    "virtual",
};

// The class of the first table (preprocessor, C, C++) that holds word, or Plain. Only
// entries that share the word's first byte and its length are compared.
SyntaxClass LookupKeyword(std::string_view word);

}  // namespace lum
