// The Save and Save As commands and the question before a modified document closes.
#include <unistd.h>
#include <cerrno>

#include "platform/disk_file.h"
#include "platform/file_chooser.h"
#include "platform/user_interface.h"
#include "resources/strings.h"
#include "text/file_reports.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

// A file that exists but may not be written is saved under a new name instead. A file
// that is gone is simply written again.
bool MayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 || errno == ENOENT; }

// The title as a name to suggest: characters that make a dubious file name end it.
std::string SuggestedName(const std::string& title) {
    std::string name = title.substr(0, title.find_first_of(" #%;/\\"));
    return name.empty() ? std::string(str::kUntitled) : name;
}

}  // namespace

bool CLumDoc::OnFileSave() {
    const bool hadPath = !m_pathName.empty();
    bool saved = DoFileSave();
    AfterSaveCommand(saved, !hadPath);
    return saved;
}

bool CLumDoc::OnFileSaveAs() {
    RemoveTempCopy();
    bool saved = DoSave({}, true);
    AfterSaveCommand(saved, true);
    return saved;
}

// The title shows the full path after a save; a document that got a new name tells its
// tab and its views.
void CLumDoc::AfterSaveCommand(bool saved, bool renamed) {
    if (!m_pathName.empty())
        m_title = m_pathName;
    if (!saved || m_host == nullptr)
        return;
    if (!renamed) {
        m_host->Saved(*this);
        return;
    }
    m_host->RenameTab(*this);
    m_host->UpdateAllViews(*this, kHintSavedAs);
}

bool CLumDoc::DoFileSave() {
    if (m_pathName.empty() || !MayWrite(m_pathName))
        return DoSave({}, true);
    return DoSave(m_pathName, true);
}

bool CLumDoc::DoSave(const std::string& path, bool replace) {
    std::string newName = path;
    if (newName.empty()) {
        SaveNameRequest request;
        request.title = str::kSaveAsTitle;
        request.suggestedName = m_pathName.empty() ? SuggestedName(m_title) : m_pathName;
        request.filters = {{str::kAllFilesFilter, "*"}};
        std::optional<std::string> chosen = FileChooser().ChooseSaveName(request);
        if (!chosen || chosen->empty())
            return false;
        newName = *chosen;
    }
    if (!OnSaveDocument(newName))
        return false;
    if (replace)
        SetPathName(newName);
    return true;
}

bool CLumDoc::SaveModified() {
    if (!IsModified())
        return true;
    std::string name = m_pathName.empty() ? m_title : m_pathName;
    switch (ShowMessage(FormatText(str::kAskToSave, name), MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return OnFileSave();
    case MessageAnswer::No: return true;
    default: return false;
    }
}

}  // namespace lum
