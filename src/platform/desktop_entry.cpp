#include "platform/desktop_entry.h"

#include <filesystem>
#include <system_error>

#include "platform/platform_paths.h"
#include "platform/safe_save.h"
#include "platform/disk_file.h"

namespace lum {
namespace {

// Characters that make an Exec argument need quotes, and those that must be escaped with
// a backslash inside them.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// The string escapes of the entry format, applied to a whole value.
std::string EscapeValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    ReadRegularFile(path, bytes);
    return bytes;
}

}  // namespace

std::string ApplicationsFolder() {
    std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
    if (dataHome.empty()) {
        std::string home = EnvironmentValue("HOME");
        if (home.empty()) return {};
        dataHome = home + "/.local/share";
    }
    return dataHome + "/applications";
}

std::string QuoteExecArgument(const std::string& argument) {
    std::string field;
    for (char c : argument) {
        if (c == '%') field += '%';  // a literal percent sign, not a field code
        field += c;
    }
    if (field.find_first_of(kReserved) == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos) quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string DesktopEntryText(const std::string& programPath) {
    const std::string program = EscapeValue(QuoteExecArgument(programPath));
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=TALO EDIT\n"
           "GenericName=Text Editor\n"
           "Comment=Edit program sources and other text files\n"
           "Exec=" + program + " %f\n"
           "Icon=lum\n"
           "Terminal=false\n"
           "Categories=Development;TextEditor;Utility;\n"
           "MimeType=text/plain;text/x-csrc;text/x-chdr;text/x-c++src;text/x-c++hdr;"
           "text/x-makefile;\n"
           "Actions=print;\n"
           "\n"
           "[Desktop Action print]\n"
           "Name=Print\n"
           "Exec=" + program + " /p %f\n";
}

bool WriteDesktopEntry(const std::string& folder, const std::string& programPath) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + kDesktopEntryName;
    const std::string text = DesktopEntryText(programPath);
    if (std::filesystem::exists(path, error) && ReadWholeFile(path) == text) return true;
    return SaveBytesSafely(path, text) == FileError::None;
}

}  // namespace lum
