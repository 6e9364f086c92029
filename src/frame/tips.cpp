#include "frame/tips.h"

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/disk_file.h"
#include "settings/profile.h"

namespace lum {
namespace {

constexpr const char* kLastPosKey = "LastPos";
constexpr const char* kShowKey = "Show";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class LineRead { Line, End, Error };

// Reads up to and including the next line feed, keeping at most kMaxTipLength bytes of
// the line and dropping a carriage return before the line feed.
LineRead ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    bool any = false;
    int c;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < kMaxTipLength + 1)  // one more, to see a '\r' before '\n'
            line += static_cast<char>(c);
    }
    if (std::ferror(file))
        return LineRead::Error;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxTipLength)
        line.resize(kMaxTipLength);
    return any ? LineRead::Line : LineRead::End;
}

// Places the file at offset, or at the next line start when offset lies inside a line;
// an offset outside the file starts again at the top.
bool SeekToLineStart(std::FILE* file, long offset) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file);
    if (offset <= 0 || offset > size)
        return std::fseek(file, 0, SEEK_SET) == 0;
    if (std::fseek(file, offset - 1, SEEK_SET) != 0)
        return false;
    if (std::getc(file) == '\n')
        return true;
    std::string rest;
    return ReadLine(file, rest) != LineRead::Error;
}

std::string WithLineBreaks(const std::string& line) {
    std::string tip;
    for (char c : line) {
        if (c == '|')
            tip += '\n';
        else
            tip += c;
    }
    return tip;
}

}  // namespace

std::string TipFilePath(std::string_view dataDir) {
    std::string path(dataDir);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + kTipFileName;
}

bool ReadNextTip(const std::string& tipFile, Profile& profile, std::string& tip) {
    // Only a regular file, opened without blocking: a pipe must not stall the program.
    int fd = OpenRegularFileFd(tipFile);
    File file(fd < 0 ? nullptr : ::fdopen(fd, "rb"));
    if (fd >= 0 && !file)
        ::close(fd);
    if (!file)
        return false;
    if (!SeekToLineStart(file.get(), profile.GetInt(kTipsSection, kLastPosKey, 0)))
        return false;

    std::string line;
    bool wrapped = false;
    for (;;) {
        LineRead read = ReadLine(file.get(), line);
        if (read == LineRead::Error)
            return false;
        if (read == LineRead::Line && !line.empty())
            break;
        if (read == LineRead::End) {
            if (wrapped)
                break;  // not a single tip in the file
            wrapped = true;
            std::rewind(file.get());
        }
    }
    long next = std::ftell(file.get());
    tip = WithLineBreaks(line);
    profile.WriteInt(kTipsSection, kLastPosKey, next > 0 && next <= INT_MAX ? static_cast<int>(next) : 0);
    return true;
}

bool TipsShownAtStartup(const Profile& profile) { return profile.GetInt(kTipsSection, kShowKey, 1) != 0; }

bool DisableTipsAtStartup(Profile& profile) { return profile.WriteInt(kTipsSection, kShowKey, 0); }

}  // namespace lum
