#pragma once
// The table of the ten user-defined tools of the Tools menu, its profile form in section
// "Tools" (keys Tools1 to Tools10, "menu;command;arguments;directory;flag", with ";1"
// after the flag for a tool whose output the output window shows), and the edits of the
// Tools page. The table stays packed: used entries first, empty ones after.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lum {

class Profile;

inline constexpr int kToolCount = 10;
inline constexpr std::size_t kToolMenuTextMax = 39;
inline constexpr std::size_t kToolFieldMax = 259;
inline constexpr const char* kToolsSection = "Tools";

struct ToolEntry {
    std::string menuText;  // empty marks the whole entry as empty
    std::string commandLine;
    std::string arguments;  // not used when m_askForArguments is set
    std::string initialDir;
    bool askForArguments = false;
    // Run under the output window instead of detached. A sixth field, after the flag: a
    // reader that takes the leading digits after the fourth ';' for the flag still reads
    // the entry, and an entry without it keeps running detached as it always did.
    bool showOutput = false;

    bool IsEmpty() const { return menuText.empty(); }
    bool operator==(const ToolEntry&) const = default;
};

using ToolTable = std::array<ToolEntry, kToolCount>;

enum class ToolField { MenuText, CommandLine, Arguments, InitialDirectory };

// "Tools1" for index 0.
std::string ToolKey(int index);
// A profile value split at its first four ';'. Missing fields are empty, fields longer
// than their width are cut to it, and the text after the fourth ';' is read as a decimal
// number (leading digits) for the flag, any value but 0 setting it; the same for the text
// after the next ';', for m_showOutput.
ToolEntry ParseToolValue(std::string_view value);
// The sixth field is written only for a tool that shows its output.
std::string FormatToolValue(const ToolEntry& entry);

// The tools of a profile without a "Tools" section: "Make" and "Make clean", both running
// make in the active document's folder with their output shown.
ToolTable DefaultTools();

// Fills the table from the profile, or with DefaultTools() when it has no "Tools"
// section. Keys missing between used ones leave no gap: the used entries are packed to
// the front in key order.
void LoadTools(ToolTable& table, const Profile& profile);
// Writes the used entries and deletes the keys of the empty ones, in one replacement of
// the file. A table left empty keeps an empty "Tools1" key, so that the section stays and
// the defaults do not come back. False when the profile could not be written.
bool SaveTools(const ToolTable& table, Profile& profile);

// The number of used entries; with the table packed they are indices 0 to count - 1.
int UsedToolCount(const ToolTable& table);
// The first empty entry, or -1 when all ten are in use.
int FirstEmptyTool(const ToolTable& table);

// False when text cannot be stored in a field without changing the profile form: ';'
// separates the fields and a line break would end the value.
bool FitsToolField(std::string_view text);

// The edits of the Tools page. Each refers to a used entry (0 to UsedToolCount - 1) and
// does nothing (returning false or -1) for any other index.
//
// Adds a tool for the program at programPath in the first empty entry: the command line
// is the path, the menu text its name after the last '/' (cut to its width); a new tool
// shows its output. Shows
// "No space for additional tools available" when all ten are in use, and refuses a path
// that does not fit the command line field. Returns the new entry's index or -1.
int AddTool(ToolTable& table, std::string_view programPath, bool askForArguments);
// Removes the entry; those below move up one place and the last place becomes empty.
bool DeleteTool(ToolTable& table, int index);
bool MoveToolUp(ToolTable& table, int index);
bool MoveToolDown(ToolTable& table, int index);
// Stores text cut to the field's width; refuses text that does not fit (FitsToolField)
// and an empty menu text, which would turn the entry into a gap of the packed table.
bool StoreToolField(ToolTable& table, int index, ToolField field, std::string_view text);
bool StoreAskForArguments(ToolTable& table, int index, bool ask);
bool StoreShowOutput(ToolTable& table, int index, bool show);

}  // namespace lum
