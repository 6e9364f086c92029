#pragma once
// File > Send: the current document, or all open documents, handed to the user's mail
// program as attachments. Each document is attached as a temporary copy of its current
// text, changed or not; the copies are removed when the program ends, since the mail
// program reads them only after it has started.

#include <QObject>

#include <string>
#include <vector>

#include "services/command_target.h"
#include "tools/mail_copies.h"

namespace lum {

class IAppServices;
class CLumDoc;

class CMailCommands final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit CMailCommands(IAppServices& app);

    // Mails docs, each as a copy of its current text. Nothing happens without a mail
    // program; a copy that cannot be written is reported and left out.
    void Send(const std::vector<CLumDoc*>& docs);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    std::vector<CLumDoc*> DocumentsFor(int id) const;

    IAppServices& m_app;
    MailCopies m_copies;
};

// Adds the Send commands to app. Safe to call again for the same application.
void InstallMail(IAppServices& app);

}  // namespace lum
