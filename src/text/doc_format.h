#pragma once
// How one document is laid out and written when its project says so: the properties of
// its ".editorconfig" chain (project/editor_config.h) hold over the global settings for
// that document alone. What the chain leaves open follows the global settings, read when
// needed, so that a later change of the options reaches it.

#include <optional>
#include <string>

#include "project/editor_config.h"
#include "text/text_encoding.h"

namespace lum {

struct DocFormat {
    int tabLength = 0;                     // columns between tab stops; 0: the global TabLength
    int indentSize = 0;                    // columns the Tab key indents by with blanks; 0: the tab length
    std::optional<bool> useBlanks;         // Tab inserts blanks; none: the global UseBlanks
    std::optional<bool> unixLines;         // new lines end in LF (true) or CR LF (false)
    std::optional<TextEncoding> encoding;  // how the file's bytes read when it is opened
    bool trimTrailingBlanks = false;       // a save drops the blanks ending the changed lines
    bool finalNewline = false;             // a save ends a text that has none with a line feed
    // What the chain gave, each value with the file that set it, or why it gave nothing.
    EditorConfigProperties properties;
};

// The document's format from the properties of its chain; values the editor cannot take
// ("cr" line ends, UTF-16) are left to the global settings.
DocFormat FormatFromEditorConfig(EditorConfigProperties properties);

// The format of the file at path. A damaged ".editorconfig" is told once on the status bar
// (once for each file and problem while the program runs) and gives no properties.
DocFormat LookUpDocFormat(const std::string& path);

}  // namespace lum
