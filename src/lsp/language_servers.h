#pragma once
// Which language server serves a file, and for which project. The [Language servers]
// section of the profile maps extensions to server commands ("py=pylsp"); an extension it
// does not name is served by clangd when the file is C or C++, and an empty command turns
// a server off for that extension. clangd indexes the whole project in the background
// only when "Background index" is 1, so that a small project costs little.

#include <optional>
#include <string>
#include <vector>

namespace lum {

class Profile;

inline constexpr const char* kLanguageServersSection = "Language servers";
inline constexpr const char* kBackgroundIndexKey = "Background index";
inline constexpr const char* kDefaultServer = "clangd";

// The command words that start the server for path, or nothing when no server serves it.
std::optional<std::vector<std::string>> ServerCommandFor(const Profile& profile, const std::string& path);

// The folder a server is started in for path: the nearest one at or above the file's that
// holds compile_commands.json, compile_flags.txt or .git, else the file's own folder.
std::string LanguageServerRoot(const std::string& path);

// The file's name as a "file://" URI, with the bytes a URI may not hold escaped, and back
// (nothing for a URI of another scheme or a broken escape).
std::string FileUri(const std::string& path);
std::optional<std::string> PathOfUri(const std::string& uri);

}  // namespace lum
