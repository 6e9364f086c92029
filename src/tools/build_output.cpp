/*
 * Turns chunks of tool output into numbered lines and the messages among them, within a byte
 * limit. Append joins chunks into lines, ReadLine cleans and interprets each, and Keep stores the
 * result and drops the oldest lines once the limit is passed. Messages refer to their line by id
 * and stay sorted by it, which the lookups rely on. Finish has to follow the last Append, or a
 * last line without a line feed stays in m_partial.
 */
#include "tools/build_output.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "base/lum_assert.h"
#include "tools/gcc_diagnostics.h"

namespace lum {
namespace {

std::size_t CostOf(const std::string& text) { return text.size() + kOutputLineCost; }

bool LessById(const OutputMessage& message, OutputLineId id) { return message.id < id; }

}  // namespace

// m_limitBytes has to be declared before m_maxLineBytes, which is computed from it. Taking off the
// line cost lets a line of full length fit the limit alone.
BuildOutput::BuildOutput(std::size_t limitBytes)
    : m_limitBytes(std::max(limitBytes, kSmallestOutputLimit)),
      m_maxLineBytes(std::min(kMaxOutputLineBytes, m_limitBytes - kOutputLineCost)) {}

void BuildOutput::Start(std::string toolFolder) {
    m_toolFolder = std::move(toolFolder);
    m_lines.clear();
    m_messages.clear();
    // Ids begin at 0 again, so an id kept from an earlier run now means another line.
    m_firstId = 0;
    m_keptBytes = 0;
    m_partial.clear();
    m_reader = BuildLineReader();
    m_makeFolders.reset();
    m_counts.fill(0);
}

void BuildOutput::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found) {
            m_partial.append(bytes);
            // A line without end is cut, so that a program printing no line feeds cannot
            // grow one line past the limit.
            while (m_partial.size() >= m_maxLineBytes) {
                ReadLine(std::string_view(m_partial).substr(0, m_maxLineBytes));
                m_partial.erase(0, m_maxLineBytes);
            }
            return;
        }
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (m_partial.empty() && length <= m_maxLineBytes) {
            ReadLine(bytes.substr(0, length));
        } else {
            // Worked out before the nested Append, which changes m_partial. With a maximum of 10,
            // 6 bytes waiting and 4 arriving, Append emits the 10 as a line and leaves nothing, so
            // no empty line may follow.
            const bool cut = m_partial.size() + length >= m_maxLineBytes;
            Append(bytes.substr(0, length));  // cuts what is too long
            // A line cut to its exact end leaves nothing of it for a line of its own.
            if (!m_partial.empty() || !cut)
                ReadLine(m_partial);
            m_partial.clear();
        }
        bytes.remove_prefix(length + 1);
    }
}

void BuildOutput::Finish() {
    if (m_partial.empty())
        return;
    ReadLine(m_partial);
    m_partial.clear();
}

void BuildOutput::AddBanner(std::string_view text) {
    // Ends a waiting line first, so that the banner stands after it and later output does not join
    // onto it.
    Finish();
    Keep(std::string(text.substr(0, m_maxLineBytes)), BuildLine{BuildSeverity::Banner, std::nullopt});
}

void BuildOutput::ReadLine(std::string_view line) {
    // The CR of a CRLF end goes first, or the search below would find it and leave an empty line:
    // "10%\r50%\r" becomes "50%".
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // What a terminal would show of a line a progress counter rewrote with CR.
    if (const std::size_t cr = line.rfind('\r'); cr != std::string_view::npos)
        line.remove_prefix(cr + 1);
    // Escapes go before anything is read, because the offsets of a place must fit the text that is
    // kept.
    std::string text = std::memchr(line.data(), '\x1b', line.size()) ? WithoutTerminalEscapes(line) : std::string(line);
    // Text that looks like JSON but gives no report falls through and is read as an ordinary line.
    if (MayBeGccJson(text)) {
        if (std::optional<std::vector<DiagnosticLine>> report = ReadGccJsonDiagnostics(text)) {
            for (DiagnosticLine& diagnostic : *report) {
                if (diagnostic.text.size() > m_maxLineBytes)
                    diagnostic.read.place.reset();  // its name would be cut
                diagnostic.text.resize(std::min(diagnostic.text.size(), m_maxLineBytes));
                Keep(std::move(diagnostic.text), diagnostic.read);
            }
            return;
        }
    }
    FollowMakeFolder(text);
    const BuildLine read = m_reader.Read(text);
    Keep(std::move(text), read);
}

void BuildOutput::FollowMakeFolder(std::string_view line) {
    std::optional<MakeDirectoryChange> change = ReadMakeDirectory(line);
    if (!change)
        return;
    // Kept messages share the old list, so a change builds a new one and they keep the folders
    // that held when they were printed.
    auto folders = std::make_shared<std::vector<std::string>>();
    if (m_makeFolders)
        *folders = *m_makeFolders;
    if (change->entering) {
        folders->push_back(std::move(change->folder));
    } else {
        // make leaves the folder it entered last; a stray Leaving line changes nothing.
        auto it = std::find(folders->rbegin(), folders->rend(), change->folder);
        if (it == folders->rend())
            return;
        // Erases the folder found and those entered after it: with /a, /a/b and /a/c open, leaving
        // /a/b keeps just /a. next(it).base() is the forward iterator to the element `it` refers
        // to.
        folders->erase(std::next(it).base(), folders->end());
    }
    if (folders->empty())
        m_makeFolders.reset();
    else
        m_makeFolders = std::move(folders);
}

void BuildOutput::Keep(std::string text, const BuildLine& read) {
    LUM_ASSERT(text.size() <= m_maxLineBytes);
    // Taken before the line is pushed, so it is the id the new line gets.
    const OutputLineId id = EndId();
    if (read.place) {
        LUM_ASSERT(read.place->fileStart + read.place->fileLength <= text.size());
        m_messages.push_back(OutputMessage{id, *read.place, m_makeFolders});
    }
    // DropOldest does not lower these, so they count every line kept since Start, dropped ones
    // included.
    ++m_counts[static_cast<std::size_t>(read.severity)];
    m_keptBytes += CostOf(text);
    m_lines.push_back(OutputLine{std::move(text), read.severity});
    while (m_keptBytes > m_limitBytes && m_lines.size() > 1)
        DropOldest();
}

void BuildOutput::DropOldest() {
    m_keptBytes -= CostOf(m_lines.front().text);
    m_lines.pop_front();
    // A line has at most one message and both lists are in id order, so looking at the front is
    // enough. Messages thus never outlive their line, and NextMessage and PreviousMessage can use
    // Line(it->id) unchecked.
    if (!m_messages.empty() && m_messages.front().id == m_firstId)
        m_messages.pop_front();
    ++m_firstId;
}

const OutputLine* BuildOutput::Line(OutputLineId id) const {
    // Null for a line already dropped as well as for an id not given yet.
    if (id < m_firstId || id >= EndId())
        return nullptr;
    return &m_lines[static_cast<std::size_t>(id - m_firstId)];
}

const OutputMessage* BuildOutput::MessageAt(OutputLineId id) const {
    auto it = std::lower_bound(m_messages.begin(), m_messages.end(), id, LessById);
    return it != m_messages.end() && it->id == id ? &*it : nullptr;
}

const OutputMessage* BuildOutput::NextMessage(std::optional<OutputLineId> after) const {
    // Searching for *after + 1 finds the first later message even when `after` is a line without
    // one or already dropped.
    auto it = after ? std::lower_bound(m_messages.begin(), m_messages.end(), *after + 1, LessById) : m_messages.begin();
    for (; it != m_messages.end(); ++it)
        if (Line(it->id)->severity != BuildSeverity::Include)
            return &*it;
    return nullptr;
}

const OutputMessage* BuildOutput::PreviousMessage(std::optional<OutputLineId> before) const {
    // lower_bound gives the first message at or behind `before`, so the step back in the loop
    // lands strictly in front of it.
    auto it = before ? std::lower_bound(m_messages.begin(), m_messages.end(), *before, LessById) : m_messages.end();
    while (it != m_messages.begin()) {
        --it;
        if (Line(it->id)->severity != BuildSeverity::Include)
            return &*it;
    }
    return nullptr;
}

std::string_view BuildOutput::FileOf(const OutputMessage& message) const {
    const OutputLine* line = Line(message.id);
    if (!line)
        return {};
    // The view points into the kept line and ends with it when the line is dropped.
    return std::string_view(line->text).substr(message.place.fileStart, message.place.fileLength);
}

std::vector<std::string> BuildOutput::CandidatePaths(const OutputMessage& message) const {
    const std::string name(FileOf(message));
    if (name.empty())
        return {};
    if (name.front() == '/')
        return {name};
    std::vector<std::string> folders;
    // Innermost folder first: a.c with /p and /p/lib open and tool folder /t gives /p/lib/a.c,
    // /p/a.c, /t/a.c.
    if (message.makeFolders)
        folders.assign(message.makeFolders->rbegin(), message.makeFolders->rend());
    folders.push_back(m_toolFolder);
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::string path = folder.back() == '/' ? folder + name : folder + "/" + name;
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

std::optional<std::string> FirstExistingFile(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat status {};
        // stat follows symbolic links; a path it fails on, for whatever reason, is passed over
        // like a folder.
        if (::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            return path;
    }
    return std::nullopt;
}

}  // namespace lum
