#pragma once
// An INI profile file with the semantics of the classic private-profile functions:
// section and key names compare without case, a missing key reads as the default,
// writing replaces a key in place or appends it to its section, and every line that a
// write does not touch is kept byte for byte, in its order.
//
// Every write reaches the disk at once: the new contents go to a fresh file in the same
// folder, which is then renamed over the old one, so a crash leaves either the old or the
// new profile, never half of one. A Batch groups writes into one such replacement. A
// profile that is not a regular file (a pipe, a device) reads as empty and is never written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_error.h"

namespace lum {

class Profile {
public:
    explicit Profile(std::string path);

    const std::string& Path() const { return m_path; }
    // The cause of the first write that failed since the last call (None when all went
    // well), so that the failure can be reported once; calling clears it.
    FileError TakeWriteFailure() { return std::exchange(m_writeFailure, FileError::None); }

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // A leading sign and the digits after it; no digits read as 0, a missing key as
    // defaultValue. Values beyond the 32-bit range saturate.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The key names of section in file order, as they are spelled in the file.
    std::vector<std::string> KeyNames(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    // All writes return false when the file could not be replaced; the file then stays as
    // it was. A value is cut at its first line break, so no value can add lines of its own;
    // a key holding "=" or a line break is refused, and so is one that would read back as a
    // section header or a comment (starting with "[" or ";").
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    // While a Batch lives, writes change the profile in memory only; the outermost Batch
    // writes the file once when it ends.
    class Batch {
    public:
        explicit Batch(Profile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // The result of the file replacement so far (false once one failed).
        bool Ok() const { return m_profile.m_batchOk; }

    private:
        Profile& m_profile;
    };

private:
    struct Line {
        std::string text;  // without its line end
        std::string eol;   // "\n", "\r\n" or "" for a last line without one
    };
    struct FileStamp {
        bool exists = false;
        std::int64_t mtimeNs = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void Refresh() const;
    FileStamp Stamp() const;
    // Index of the section's header line, or -1.
    long FindSection(std::string_view section) const;
    // One past the section's last line (the next header or the end).
    std::size_t SectionEnd(std::size_t header) const;
    long FindKey(std::size_t header, std::string_view key) const;
    bool Commit();
    bool WriteFile();
    std::string NewLineEnd() const;

    std::string m_path;
    mutable std::vector<Line> m_lines;
    mutable FileStamp m_stamp;
    mutable bool m_loaded = false;
    mutable bool m_unreadable = false;  // the file exists but could not be read: refuse writes
    int m_batchDepth = 0;
    bool m_batchDirty = false;
    bool m_batchOk = true;
    FileError m_writeFailure = FileError::None;
};

}  // namespace lum
