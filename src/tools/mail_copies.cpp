/*
 * Makes, records and deletes the temporary copies, and builds the command line that names them.
 * NewCopyPath makes only the folder and the path; the caller writes the file. Each path stays in
 * m_paths until Remove or RemoveAll deletes it, at the latest in the destructor.
 */
#include "tools/mail_copies.h"

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/platform_paths.h"
#include "resources/strings.h"

namespace lum {
namespace {

// Relies on a slash in path, which NewCopyPath puts before the title.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The file goes first, since rmdir takes only an empty folder. A copy that was never written just
// makes unlink fail, and the folder still goes.
void RemoveCopy(const std::string& path) {
    ::unlink(path.c_str());
    ::rmdir(FolderOf(path).c_str());
}

}  // namespace

std::string AttachmentTitle(const std::string& docPath) {
    if (docPath.empty())
        return str::kUntitled;
    const std::size_t slash = docPath.rfind('/');
    return slash == std::string::npos ? docPath : docPath.substr(slash + 1);
}

std::vector<std::string> MailCommandWords(const std::string& program, const std::vector<std::string>& files) {
    std::vector<std::string> words{program};
    for (const std::string& file : files) {
        words.push_back("--attach");
        words.push_back(file);
    }
    return words;
}

MailCopies::~MailCopies() { RemoveAll(); }

std::string MailCopies::NewCopyPath(const std::string& title) {
    std::string pattern = TempDirectory();
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "lum-mail-XXXXXX";
    // mkdtemp writes the name it chose over the six X's in pattern itself.
    if (!::mkdtemp(pattern.data()))
        return {};
    // The mail program may run elsewhere: hand it a path that does not depend on ours.
    char resolved[PATH_MAX];
    std::string folder = ::realpath(pattern.c_str(), resolved) ? std::string(resolved) : pattern;
    std::string path = folder + "/" + title;
    m_paths.push_back(path);
    return path;
}

void MailCopies::Remove(const std::string& path) {
    // A path not recorded here is left alone on disk.
    auto it = std::ranges::find(m_paths, path);
    if (it == m_paths.end())
        return;
    RemoveCopy(path);
    m_paths.erase(it);
}

void MailCopies::RemoveAll() {
    for (const std::string& path : m_paths)
        RemoveCopy(path);
    m_paths.clear();
}

}  // namespace lum
