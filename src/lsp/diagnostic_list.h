#pragma once
// The diagnostics a language server reported for a document, as byte ranges of the
// document that follow its changes until the server reports again: typing never waits for
// the server, and the underlines stay on the text they belong to meanwhile.

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_change.h"

namespace lum {

// The protocol's severities, in its numbering.
enum class DiagnosticSeverity : std::uint8_t { Error = 1, Warning = 2, Information = 3, Hint = 4 };

struct Diagnostic {
    TextPos start = 0;
    TextPos end = 0;  // after the last byte; a range of nothing is drawn over one character
    DiagnosticSeverity severity = DiagnosticSeverity::Error;
    std::string message;      // UTF-8
    std::int32_t line = 0;    // of start, from 0, as the server reported it
    std::int32_t column = 0;  // of start, from 0, in the server's units
};

// "error", "warning", "info" or "note", as a compiler's message line names them.
const char* SeverityWord(DiagnosticSeverity severity);

class DiagnosticList {
public:
    void Set(std::vector<Diagnostic> diagnostics);
    void Clear() { m_items.clear(); }
    const std::vector<Diagnostic>& Items() const { return m_items; }
    bool Empty() const { return m_items.empty(); }

    // Moves every range with the change; a change of the whole text drops them all. With
    // the line the change starts on (from 0) and how many lines it adds (or, below zero,
    // takes away), the lines follow too.
    void Follow(const TextChange& change, std::int32_t changeLine = -1, std::int32_t lineDelta = 0);
    // The most severe diagnostic whose range holds pos (or starts there), or nullptr.
    const Diagnostic* At(TextPos pos) const;

private:
    std::vector<Diagnostic> m_items;  // by start
};

}  // namespace lum
