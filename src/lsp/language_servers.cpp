/*
 * Chooses the command and start folder of a file's language server, and converts between paths and
 * file URIs. ServerCommandFor looks the extension up in the profile first and falls back on the
 * file's language. LanguageServerRoot climbs from the file's folder until HoldsRootMark accepts
 * one. FileUri and PathOfUri work byte by byte and undo each other for absolute paths.
 */
#include "lsp/language_servers.h"

#include "base/hex_digit.h"
#include "display/file_language.h"
#include "platform/command_words.h"
#include "platform/disk_file.h"
#include "project/project_root.h"
#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kRootMarks[] = {"compile_commands.json", "compile_flags.txt", ".git"};

std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.d/Makefile" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

bool IsClangd(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    // Only the start of the program's name is compared, so "/opt/bin/clangd-dev" counts too.
    return program.compare(slash == std::string::npos ? 0 : slash + 1, 6, "clangd") == 0;
}

bool HoldsRootMark(const std::string& folder) {
    // The root folder becomes empty here, giving "/.git" instead of "//.git".
    for (const char* mark : kRootMarks)
        if (PathExists((folder == "/" ? std::string() : folder) + "/" + mark))
            return true;
    return false;
}

bool MayStandInUri(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '+';
}

}  // namespace

std::optional<std::vector<std::string>> ServerCommandFor(const Profile& profile, const std::string& path) {
    const std::string extension = ExtensionOf(path);
    std::string command;
    if (std::optional<std::string> named =
            extension.empty() ? std::nullopt : profile.Find(kLanguageServersSection, extension)) {
        command = *named;
    } else {
        const Language language = LanguageOfFile(path);
        if (language != Language::C && language != Language::Cpp)
            return std::nullopt;
        command = kDefaultServer;
    }
    std::vector<std::string> words = SplitCommandWords(command);
    // An extension mapped to an empty command ends here, without falling back on clangd.
    if (words.empty())
        return std::nullopt;
    if (IsClangd(words.front())) {
        const bool index = profile.GetInt(kLanguageServersSection, kBackgroundIndexKey, 0) != 0;
        words.emplace_back(index ? "--background-index" : "--background-index=false");
    }
    return words;
}

std::string LanguageServerRoot(const std::string& path) {
    return FindFolderAbove(FolderOf(AbsolutePath(path)), HoldsRootMark);
}

std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Unsigned, because a negative char would shift to a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (MayStandInUri(byte)) {
            uri += c;
            continue;
        }
        // A space, byte 0x20, becomes "%20".
        uri += '%';
        uri += kHex[byte >> 4];
        uri += kHex[byte & 15];
    }
    return uri;
}

std::optional<std::string> PathOfUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0)
        return std::nullopt;
    std::string path;
    for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must lie within the string; "%2" at the end gives -1 and the whole URI is
        // refused.
        const int high = i + 2 < uri.size() ? HexDigitValue(uri[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(uri[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    return path;
}

}  // namespace lum
