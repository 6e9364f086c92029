/*
 * Keeps the user's desktop entry for this program in step with what is installed.
 * UpdateUserDesktopEntry drives it: GatherDesktopEntryFacts reads the system's entries, PATH and
 * the user's entry, PlanUserEntry decides from those facts without touching the disk, and the
 * entry is then written, removed or left. Writing an entry quotes the program for Exec first and
 * escapes the whole value second; EntryProgram undoes the two in the opposite order. Programs are
 * compared by their resolved paths, so facts must be gathered through RealPath or ResolveProgram.
 */
#include "platform/desktop_entry.h"

#include <filesystem>
#include <system_error>

#include "platform/disk_file.h"
#include "platform/platform_paths.h"
#include "platform/safe_save.h"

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

// The value escapes undone: "\s", "\n", "\t", "\r" and "\\".
std::string UnescapeValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        // An unknown escape loses its backslash and keeps the character.
        default: out += value[i];
        }
    }
    return out;
}

// The first word of an Exec value: up to a blank, or a quoted string with its escapes undone.
std::string FirstExecWord(const std::string& exec) {
    std::string word;
    std::size_t i = exec.find_first_not_of(' ');
    if (i == std::string::npos)
        return word;
    if (exec[i] != '"') {
        // Without a further blank, find gives npos; npos minus i is still larger than what is
        // left, so substr runs to the end.
        word = exec.substr(i, exec.find(' ', i) - i);
    } else {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
    }
    std::string program;
    for (std::size_t k = 0; k < word.size(); ++k) {
        program += word[k];
        // Undoes the doubling by QuoteExecArgument: "50%%" is the file name "50%". A single "%"
        // stays.
        if (word[k] == '%' && k + 1 < word.size() && word[k + 1] == '%')
            ++k;
    }
    return program;
}

// Empty items between separators are kept, so "a::b" gives three; SystemApplicationsFolders skips
// the empty ones.
std::vector<std::string> SplitList(const std::string& list, char separator) {
    std::vector<std::string> items;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, separator))
        items.push_back(item);
    return items;
}

// Without a trailing "/" and with "." and ".." resolved, so that folders compare.
std::string LexicalForm(const std::string& path) {
    if (path.empty())
        return path;
    std::string form = std::filesystem::path(path).lexically_normal().string();
    // Normalizing "/usr/share/" keeps its last slash, which would make it differ from
    // "/usr/share". The size test leaves "/" itself alone.
    while (form.size() > 1 && form.back() == '/')
        form.pop_back();
    return form;
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    ReadRegularFile(path, bytes);
    return bytes;
}

// The file itself, with links resolved where it exists, so that two names of one program
// compare equal.
std::string RealPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    // canonical fails for a path that does not exist, and then the path is only tidied as text,
    // with no links followed.
    return error ? LexicalForm(path) : real.string();
}

// Only folder is normalized here; path must already be in lexical or real form.
bool IsBelow(const std::string& path, const std::string& folder) {
    const std::string base = LexicalForm(folder);
    if (base.empty())
        return false;
    if (base == "/")
        return true;
    // The character after the base must be a slash: with base "/tmp", "/tmp/lum" is below it, but
    // "/tmpx/lum" has "x" at index 4 and is not. A folder is not below itself.
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/';
}

// A program named without a folder is looked for on PATH.
std::string ResolveProgram(const std::string& program) {
    if (program.empty())
        return program;
    std::string found = program.find('/') == std::string::npos ? FindProgramOnPath(program) : program;
    // An empty result means the program was not found on PATH; OnDisk turns it down later.
    return found.empty() ? found : RealPath(found);
}

// Links are followed, so a link to a regular file counts. With the error code, a failed check
// gives false instead of throwing.
bool OnDisk(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string UserDataFolder() {
    std::string home = EnvironmentValue("HOME");
    // Without HOME the fallback is empty, not a "/.local/share" at the root of the disk.
    return XdgBaseFolder("XDG_DATA_HOME", home.empty() ? std::string() : home + "/.local/share");
}

std::string ApplicationsFolder() {
    std::string dataHome = UserDataFolder();
    // An empty data folder stays empty for the same reason, and WriteDesktopEntry and
    // UpdateUserDesktopEntry refuse an empty folder.
    return dataHome.empty() ? dataHome : dataHome + "/applications";
}

std::vector<std::string> SystemApplicationsFolders() {
    std::string dirs = EnvironmentValue("XDG_DATA_DIRS");
    if (dirs.empty())
        dirs = "/usr/local/share:/usr/share";
    const std::string user = LexicalForm(UserDataFolder());
    std::vector<std::string> folders;
    for (const std::string& dir : SplitList(dirs, ':')) {
        // Relative folders are ignored, as the XDG base directory specification asks. The user's
        // own data folder is left out even when XDG_DATA_DIRS lists it, or the user's entry would
        // count as a system one.
        if (!dir.empty() && dir[0] == '/' && LexicalForm(dir) != user)
            folders.push_back(LexicalForm(dir) + "/applications");
    }
    return folders;
}

std::string QuoteExecArgument(const std::string& argument) {
    std::string field;
    for (char c : argument) {
        if (c == '%')
            field += '%';  // a literal percent sign, not a field code
        field += c;
    }
    // "%" is not among the reserved characters, so "/opt/50%" becomes "/opt/50%%" without quotes,
    // while a blank in the path puts quotes around the whole of it.
    if (field.find_first_of(kReserved) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string DesktopEntryText(const std::string& programPath) {
    // The order matters, as a reader undoes the value escapes first. For /opt/a$b the quoting
    // gives "/opt/a\$b" and the value escapes then double the backslash: "/opt/a\\$b".
    const std::string program = EscapeValue(QuoteExecArgument(programPath));
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=TALO EDIT\n"
           "GenericName=Text Editor\n"
           "Comment=Edit program sources and other text files\n"
           "Exec=" +
           program +
           " %F\n"
           "Icon=lum\n"
           "Terminal=false\n"
           "Categories=Development;TextEditor;\n"
           "MimeType=text/plain;text/x-csrc;text/x-chdr;text/x-c++src;text/x-c++hdr;"
           "text/x-makefile;\n"
           "Actions=print;\n"
           "\n"
           "[Desktop Action print]\n"
           "Name=Print\n"
           "Exec=" +
           program + " /p %f\n";
}

std::string EntryProgram(const std::string& entryText) {
    std::istringstream lines(entryText);
    std::string line;
    bool inMain = false;
    while (std::getline(lines, line)) {
        // Each group header switches the flag, so the Exec line of the print action is not
        // mistaken for the program's own.
        if (!line.empty() && line[0] == '[')
            inMain = line == "[Desktop Entry]";
        if (inMain && line.starts_with("Exec="))
            return FirstExecWord(UnescapeValue(line.substr(5)));
    }
    return {};
}

bool WriteDesktopEntry(const std::string& folder, const std::string& programPath) {
    if (folder.empty())
        return false;
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the save below fails and
    // the function returns false.
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + kDesktopEntryName;
    const std::string text = DesktopEntryText(programPath);
    // An entry that already holds this text is not written again, yet counts as success.
    if (std::filesystem::exists(path, error) && ReadWholeFile(path) == text)
        return true;
    return SaveBytesSafely(path, text) == FileError::None;
}

}  // namespace lum

namespace lum {

bool IsTransientProgram(const std::string& programPath) {
    const std::string program = LexicalForm(programPath);
    const std::string temp = TempDirectory();
    // The program's path may have its links resolved already while the temporary folder's name is
    // itself a link, so both forms of the folder are tried.
    if (IsBelow(program, temp) || IsBelow(program, RealPath(temp)))
        return true;
    std::error_code error;
    // CMake leaves CMakeCache.txt at the top of a build tree, so a program at
    // /home/u/build/src/lum is found out at the second folder up. The climb stops before the root,
    // and at once for a bare file name, whose parent is empty.
    for (std::filesystem::path folder = std::filesystem::path(program).parent_path();
         !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "CMakeCache.txt", error))
            return true;
    }
    return false;
}

// Works on the facts alone, so the same facts give the same action.
UserEntryAction PlanUserEntry(const DesktopEntryFacts& facts) {
    bool systemRunsThis = false;
    bool installedElsewhere = !facts.otherOnPath.empty();
    for (const std::string& program : facts.systemPrograms) {
        if (program == facts.program)
            systemRunsThis = true;
        else
            installedElsewhere = true;
    }
    // An entry is needed when no system entry runs this program. The exception is a transient copy
    // beside an installed one: a build in /home/u/build writes an entry if nothing else is
    // installed, but not when /usr/bin/lum is there.
    if (!systemRunsThis && !(facts.transient && installedElsewhere))
        return UserEntryAction::Write;
    // Our own entry goes when it runs nothing lasting, or only repeats the system's entry.
    const bool stale = !facts.userEntryProgramUsable || (systemRunsThis && facts.userEntryProgram == facts.program);
    // Removal needs all three: the entry exists, it is ours and it is stale. One that runs another
    // usable program is left, even when the system's entry runs this one.
    return facts.userEntryExists && facts.userEntryOurs && stale ? UserEntryAction::Remove : UserEntryAction::Leave;
}

DesktopEntryFacts GatherDesktopEntryFacts(const std::string& program, const std::string& userFolder) {
    DesktopEntryFacts facts;
    facts.program = RealPath(program);
    facts.transient = IsTransientProgram(facts.program);
    const std::string user = LexicalForm(userFolder);
    for (const std::string& folder : SystemApplicationsFolders()) {
        // SystemApplicationsFolders leaves out only the default user folder; userFolder is the
        // caller's choice and may be another one on the list.
        if (LexicalForm(folder) == user)
            continue;
        const std::string path = folder + "/" + kDesktopEntryName;
        if (!OnDisk(path))
            continue;
        const std::string installed = ResolveProgram(EntryProgram(ReadWholeFile(path)));
        // An entry whose program is gone does not count as an installation.
        if (OnDisk(installed))
            facts.systemPrograms.push_back(installed);
    }
    const std::string onPath = ResolveProgram("lum");
    // A transient copy on PATH is no lasting installation either, so it must not keep this program
    // from getting its entry.
    if (OnDisk(onPath) && onPath != facts.program && !IsTransientProgram(onPath))
        facts.otherOnPath = onPath;
    const std::string entry = user + "/" + kDesktopEntryName;
    // With an empty user folder, entry would name a file in the root folder, hence the first test.
    facts.userEntryExists = !user.empty() && OnDisk(entry);
    if (facts.userEntryExists) {
        const std::string text = ReadWholeFile(entry);
        // Must match the Name line that DesktopEntryText writes; if that line changes alone,
        // entries written earlier or later are no longer known as ours and stay in place when
        // stale.
        facts.userEntryOurs = text.find("\nName=TALO EDIT\n") != std::string::npos;
        facts.userEntryProgram = ResolveProgram(EntryProgram(text));
        facts.userEntryProgramUsable = OnDisk(facts.userEntryProgram) && !IsTransientProgram(facts.userEntryProgram);
    }
    return facts;
}

UserEntryAction UpdateUserDesktopEntry(const std::string& userFolder, const std::string& program) {
    if (userFolder.empty())
        return UserEntryAction::Leave;
    const DesktopEntryFacts facts = GatherDesktopEntryFacts(program, userFolder);
    switch (PlanUserEntry(facts)) {
    case UserEntryAction::Write:
        // The action returned is the one that took effect: a write or removal that fails is
        // reported as Leave.
        return WriteDesktopEntry(userFolder, facts.program) ? UserEntryAction::Write : UserEntryAction::Leave;
    case UserEntryAction::Remove: {
        std::error_code error;
        // remove also returns false when the file is already gone, so that too is reported as
        // Leave.
        return std::filesystem::remove(userFolder + "/" + kDesktopEntryName, error) ? UserEntryAction::Remove
                                                                                    : UserEntryAction::Leave;
    }
    case UserEntryAction::Leave: break;
    }
    return UserEntryAction::Leave;
}

}  // namespace lum
