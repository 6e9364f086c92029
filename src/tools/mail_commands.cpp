/*
 * Turns the two Send commands into one start of the mail program with a list of attached copies.
 * OnCommand asks DocumentsFor which documents an id means and passes them to Send, which has each
 * written to a path from m_copies and starts the program once, with the copies that succeeded.
 * OnUpdateCommand asks DocumentsFor as well, so a command is enabled only while it has documents
 * to send.
 */
#include "tools/mail_commands.h"

#include "platform/platform_paths.h"
#include "platform/program_launcher.h"
#include "platform/user_interface.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "services/app_services.h"
#include "settings/app_settings.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

constexpr const char* kMailProgram = "xdg-email";

}  // namespace

CMailCommands::CMailCommands(IAppServices& app) : QObject(&app.Owner()), m_app(app) {}

void CMailCommands::Send(const std::vector<CLumDoc*>& docs) {
    const std::string program = FindProgramOnPath(kMailProgram);
    if (program.empty())
        return;  // no mail program: nothing is sent, nothing is said
    std::vector<std::string> files;
    for (CLumDoc* doc : docs) {
        const std::string path = m_copies.NewCopyPath(AttachmentTitle(doc->PathName()));
        if (path.empty()) {
            ShowMessage(str::kFailedToSave, MessageIcon::Exclamation);
            continue;
        }
        if (!doc->WriteCopy(path)) {  // WriteCopy has said why
            // NewCopyPath has already made the folder and recorded the path, so a failed copy has
            // to be taken back.
            m_copies.Remove(path);
            continue;
        }
        files.push_back(path);
    }
    if (files.empty())
        return;
    WaitCursor wait;
    StartProgram(MailCommandWords(program, files));
}

std::vector<CLumDoc*> CMailCommands::DocumentsFor(int id) const {
    // Any other id means the active document; both callers have turned foreign ids away before.
    if (id == cmd::kMailAllFiles)
        return m_app.OpenDocuments();
    CLumDoc* active = m_app.ActiveDocument();
    if (active)
        return {active};
    return {};
}

bool CMailCommands::OnCommand(int id) {
    if (id != cmd::kMailCurrentFile && id != cmd::kMailAllFiles)
        return false;
    // With the setting off the command still counts as handled.
    if (g_appSettings.m_mapiAvailable)
        Send(DocumentsFor(id));
    return true;
}

bool CMailCommands::OnUpdateCommand(CmdUI& ui) {
    if (ui.id != cmd::kMailCurrentFile && ui.id != cmd::kMailAllFiles)
        return false;
    // Without a document there is nothing to attach.
    ui.enabled = g_appSettings.m_mapiAvailable && !DocumentsFor(ui.id).empty();
    return true;
}

void InstallMail(IAppServices& app) {
    if (!app.Owner().findChild<CMailCommands*>(QString(), Qt::FindDirectChildrenOnly))
        app.AddCommandTarget(new CMailCommands(app));
}

}  // namespace lum
