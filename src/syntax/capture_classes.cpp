/*
 * Turns a capture name from a highlight query into the way it paints, by exact lookup in a
 * constant table and, when that fails, by dropping the last dotted part and looking again. The
 * table holds both specific names and family names, so a specific row overrides its family simply
 * by being found first, whatever the order of the rows. HighlightQuery's constructor asks once per
 * capture id and keeps the answers, so no lookup runs while text is coloured.
 */
#include "syntax/capture_classes.h"

#include <array>

namespace lum {
namespace {

struct CaptureRow {
    std::string_view name;
    CaptureClass capture;
};

constexpr CaptureClass Paints(SyntaxClass syntaxClass) { return {CapturePaint::Class, syntaxClass}; }
// Takes its values from the member defaults of CaptureClass, Transparent and Plain; a change of
// those defaults changes what unlisted names do.
constexpr CaptureClass kTransparent{};

// Names not listed (variable, punctuation, embedded, the helpers some queries name for
// their predicates) are transparent, and so is "none", which leaves a code block's text to
// a grammar injected there: without injections the block keeps the colour of its node.
// clang-format off
constexpr std::array<CaptureRow, 40> kCaptureRows = {{
    {"none",                  kTransparent},
    {"keyword",               Paints(SyntaxClass::CKeyword)},
    {"conditional",           Paints(SyntaxClass::CKeyword)},
    {"repeat",                Paints(SyntaxClass::CKeyword)},
    {"exception",             Paints(SyntaxClass::CKeyword)},
    {"text.title",            Paints(SyntaxClass::CKeyword)},
    {"markup.heading",        Paints(SyntaxClass::CKeyword)},
    {"include",               Paints(SyntaxClass::Preprocessor)},
    {"preproc",               Paints(SyntaxClass::Preprocessor)},
    {"keyword.directive",     Paints(SyntaxClass::Preprocessor)},
    {"attribute",             Paints(SyntaxClass::Preprocessor)},
    {"comment",               Paints(SyntaxClass::Comment)},
    {"string",                Paints(SyntaxClass::String)},
    {"string.special.key",    Paints(SyntaxClass::Type)},
    {"character",             Paints(SyntaxClass::String)},
    {"escape",                Paints(SyntaxClass::String)},
    {"text.literal",          Paints(SyntaxClass::String)},
    {"markup.raw",            Paints(SyntaxClass::String)},
    {"number",                Paints(SyntaxClass::Number)},
    {"float",                 Paints(SyntaxClass::Number)},
    {"type",                  Paints(SyntaxClass::Type)},
    {"constructor",           Paints(SyntaxClass::Type)},
    {"module",                Paints(SyntaxClass::Type)},
    {"namespace",             Paints(SyntaxClass::Type)},
    {"tag",                   Paints(SyntaxClass::Type)},
    {"property",              Paints(SyntaxClass::Type)},
    {"function",              Paints(SyntaxClass::Function)},
    {"method",                Paints(SyntaxClass::Function)},
    {"constant",              Paints(SyntaxClass::Constant)},
    {"boolean",               Paints(SyntaxClass::Constant)},
    {"label",                 Paints(SyntaxClass::Constant)},
    {"variable.builtin",      Paints(SyntaxClass::Constant)},
    {"text.uri",              Paints(SyntaxClass::Constant)},
    {"text.reference",        Paints(SyntaxClass::Constant)},
    {"markup.link",           Paints(SyntaxClass::Constant)},
    {"operator",              Paints(SyntaxClass::Operator)},
    {"punctuation.special",   Paints(SyntaxClass::Operator)},
    {"variable",              kTransparent},
    {"punctuation",           kTransparent},
    {"embedded",              kTransparent},
}};
// clang-format on

const CaptureRow* FindRow(std::string_view name) {
    // Compares whole names, case included; if a name stood in two rows, the first one would count.
    for (const CaptureRow& row : kCaptureRows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

}  // namespace

// A name such as "keyword.directive.define" misses, then matches "keyword.directive" and paints
// Preprocessor; it does not get as far as "keyword", which would give CKeyword. In the same way
// "variable.builtin" is Constant, while "variable.member" falls back to "variable" and stays
// transparent.
CaptureClass ClassOfCapture(std::string_view name) {
    while (!name.empty()) {
        if (const CaptureRow* row = FindRow(name))
            return row->capture;
        const std::size_t dot = name.find_last_of('.');
        // The last part has failed too. Without this exit substr(0, npos) would return the same
        // name and the loop would not end.
        if (dot == std::string_view::npos)
            break;
        name = name.substr(0, dot);
    }
    return kTransparent;
}

}  // namespace lum
