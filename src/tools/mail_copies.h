#pragma once
// Mailing documents: the temporary copies handed to the mail program and the words that
// start it. The mail program reads the copies after it was started, so they stay until
// the program ends.

#include <string>
#include <vector>

namespace lum {

// The name a document is attached under: its file name, or "Untitled" without a path.
std::string AttachmentTitle(const std::string& docPath);

// The words that start the mail program with files attached, one "--attach" each.
std::vector<std::string> MailCommandWords(const std::string& program, const std::vector<std::string>& files);

// Each copy lives in a folder of its own under TEMP, made for this user only: the copy
// keeps the document's file name, two documents of the same name do not overwrite each
// other, and nobody can put a file or a link in its place beforehand.
class MailCopies {
public:
    MailCopies() = default;
    ~MailCopies();
    MailCopies(const MailCopies&) = delete;
    MailCopies& operator=(const MailCopies&) = delete;

    // A path for a new copy called title, in a fresh folder; empty when no folder could
    // be made.
    std::string NewCopyPath(const std::string& title);
    // Removes one copy and its folder (a copy that was not sent after all).
    void Remove(const std::string& path);
    void RemoveAll();
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

}  // namespace lum
