#pragma once
// What a tool prints, kept as lines up to a limit and read as it comes: each line with the
// severity it states, the lines that name a place in a file listed as messages to walk,
// each with the folders make had entered when it was printed. When the lines pass the
// limit the oldest go first, and the count of those dropped is kept to be shown.
//
// Lines are numbered from the start of a run (OutputLineId); a number stays with its line
// while older lines are dropped, so that a list showing them and the walk through the
// messages keep their places.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build_messages.h"

namespace lum {

using OutputLineId = std::int64_t;

struct OutputLine {
    std::string text;  // as printed, without line end and terminal escapes; any bytes
    BuildSeverity severity = BuildSeverity::Plain;
};

// A line that names a place.
struct OutputMessage {
    OutputLineId id = 0;
    BuildPlace place;
    // The folders make had entered when the line was printed, outermost first; nullptr for none.
    std::shared_ptr<const std::vector<std::string>> makeFolders;
};

inline constexpr std::size_t kOutputLimitBytes = std::size_t{16} << 20;
// A longer line is cut into lines of this length; gcc's JSON report of a compilation,
// one line, stays well below it.
inline constexpr std::size_t kMaxOutputLineBytes = std::size_t{1} << 20;
// What a kept line costs beside its text, counted against the limit.
inline constexpr std::size_t kOutputLineCost = 48;
inline constexpr std::size_t kSmallestOutputLimit = 4096;

class BuildOutput {
public:
    // limitBytes is at least kSmallestOutputLimit.
    explicit BuildOutput(std::size_t limitBytes = kOutputLimitBytes);

    // Forgets all lines: a new run, whose relative file names start at toolFolder.
    void Start(std::string toolFolder);
    // Bytes as the program printed them; every complete line is read at once.
    void Append(std::string_view bytes);
    // The program ended: a last line without a line feed becomes a line.
    void Finish();
    // One of the program's own lines (the command, how it ended).
    void AddBanner(std::string_view text);

    // The kept lines are FirstId() up to EndId() (not included).
    OutputLineId FirstId() const { return m_firstId; }
    OutputLineId EndId() const { return m_firstId + static_cast<OutputLineId>(m_lines.size()); }
    // The line, or nullptr when it was dropped or is not there yet.
    const OutputLine* Line(OutputLineId id) const;
    std::int64_t DroppedLines() const { return m_firstId; }
    // The kept lines' texts and their per-line cost; never more than LimitBytes().
    std::size_t KeptBytes() const { return m_keptBytes; }
    std::size_t LimitBytes() const { return m_limitBytes; }
    const std::string& ToolFolder() const { return m_toolFolder; }
    // The lines of a severity since the start, dropped ones included.
    std::int64_t Count(BuildSeverity severity) const { return m_counts[static_cast<std::size_t>(severity)]; }

    std::size_t MessageCount() const { return m_messages.size(); }
    // The message of line id, or nullptr when the line names no place.
    const OutputMessage* MessageAt(OutputLineId id) const;
    // The first message after line after (from the first line when there is none) that is
    // no link of an include chain, or nullptr at the end; PreviousMessage the same upwards.
    const OutputMessage* NextMessage(std::optional<OutputLineId> after) const;
    const OutputMessage* PreviousMessage(std::optional<OutputLineId> before) const;
    std::string_view FileOf(const OutputMessage& message) const;
    // The paths the message's file may stand for, in the order to try them: an absolute
    // name itself; a relative one in the folders make had entered, innermost first (where
    // the compiler ran), then in the tool's folder.
    std::vector<std::string> CandidatePaths(const OutputMessage& message) const;

private:
    void ReadLine(std::string_view line);
    void Keep(std::string text, const BuildLine& read);
    void DropOldest();
    void FollowMakeFolder(std::string_view line);

    std::size_t m_limitBytes;
    std::size_t m_maxLineBytes;
    std::string m_toolFolder;
    std::deque<OutputLine> m_lines;
    std::deque<OutputMessage> m_messages;  // by line number
    OutputLineId m_firstId = 0;
    std::size_t m_keptBytes = 0;
    std::string m_partial;  // the start of a line whose line feed has not come
    BuildLineReader m_reader;
    std::shared_ptr<const std::vector<std::string>> m_makeFolders;
    std::array<std::int64_t, static_cast<std::size_t>(BuildSeverity::Banner) + 1> m_counts{};
};

// The first of paths that names something other than a folder, or nothing.
std::optional<std::string> FirstExistingFile(const std::vector<std::string>& paths);

}  // namespace lum
