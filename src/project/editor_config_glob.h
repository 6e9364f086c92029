#pragma once
// The section names of ".editorconfig" files as globs: "*" is any text but "/", "**" any
// text, "?" one character but "/", "[abc]", "[a-z]" and "[!abc]" one of (or none of) the
// characters, "{a,b,c}" one of the texts (nested braces too), "{3..12}" a whole number in
// that range, "\" takes the next character as it is. A glob without "/" names a file at
// any depth below the ".editorconfig"'s folder; one with "/" a path from that folder (a
// leading "/" changes nothing), where "/**/" is one or more folders or none.

#include <string_view>

namespace lum {

// Whether the section glob names the file at relative, its path below the folder of the
// ".editorconfig" that holds the section ("src/main.c").
bool EditorConfigGlobMatches(std::string_view glob, std::string_view relative);

}  // namespace lum
