#pragma once
// The properties a file's ".editorconfig" chain gives it (read with libeditorconfig), each
// with the ".editorconfig" that set it: the files in the file's folder and every folder
// above it, up to one that says "root = true", the nearer ones over the farther ones and
// in one file the later sections over the earlier. Only the properties the editor can
// apply are taken; "unset" takes a property away. A chain with a damaged file gives no
// properties at all, and the reason.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lum {

enum class EditorConfigKey {
    IndentStyle,             // "space" or "tab"
    IndentSize,              // a whole number, or "tab" for the tab width
    TabWidth,                // a whole number
    EndOfLine,               // "lf", "crlf" or "cr"
    Charset,                 // "latin1", "utf-8", "utf-8-bom", "utf-16be" or "utf-16le"
    TrimTrailingWhitespace,  // "true" or "false"
    InsertFinalNewline,      // "true" or "false"
};
inline constexpr std::size_t kEditorConfigKeyCount = 7;

// The property's name in ".editorconfig" files ("indent_style").
std::string_view EditorConfigName(EditorConfigKey key);

struct EditorConfigValue {
    std::string value;   // as the library gives it: the known values in small letters
    std::string source;  // the absolute path of the ".editorconfig" that set it
};

struct EditorConfigProperties {
    std::array<std::optional<EditorConfigValue>, kEditorConfigKeyCount> values;
    // Why the chain gave nothing, when a file of it is damaged or the path cannot be
    // looked up; problemFile names the damaged file when one is known.
    std::string problem;
    std::string problemFile;

    const std::optional<EditorConfigValue>& Get(EditorConfigKey key) const {
        return values[static_cast<std::size_t>(key)];
    }
    bool Empty() const;
    // The value as a whole number of 1 and up (indent_size, tab_width); nothing for any
    // other value ("tab" among them).
    std::optional<int> Number(EditorConfigKey key) const;
    // "true" or "false"; nothing for any other value.
    std::optional<bool> Flag(EditorConfigKey key) const;
};

// The properties of the file at path (made absolute; the file need not exist).
EditorConfigProperties LookUpEditorConfig(const std::string& path);

}  // namespace lum
