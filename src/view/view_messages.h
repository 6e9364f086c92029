#pragma once
// The texts the editing view shows.

namespace lum::viewstr {

inline constexpr const char* kCannotOpenClipboard = "Cannot open clipboard";

inline constexpr const char* kGotoLineCaption = "Goto line";
inline constexpr const char* kGotoLineLabel = "&Line number: ";

inline constexpr const char* kFontCaption = "Font";

inline constexpr const char* kReformatCaption = "Reformat";
inline constexpr const char* kReformatLabel = "&Enter a new line length:";
inline constexpr const char* kKeepLineBreaks = "&Keep existing line breaks";
inline constexpr const char* kInsertFileTitle = "Insert File";

// A typed, pasted or dropped character the document's code page has no byte for.
inline constexpr const char* kNotInEncoding = "Character not available in ";

// Toggle comment in a language without a line comment; the language's name follows.
inline constexpr const char* kNoLineComment = "No line comment in ";

// Status bar panes.
inline constexpr const char* kOverwritePane = "OVR";
inline constexpr const char* kReadOnlyPane = "READ";
inline constexpr const char* kLinePaneFormat = "%06ld";
inline constexpr const char* kColumnPaneFormat = "%04d";

// A rectangular selection asked for while the view wraps long lines.
inline constexpr const char* kNoColumnsWhileWrapping = "A rectangular selection needs long lines unwrapped";

}  // namespace lum::viewstr
