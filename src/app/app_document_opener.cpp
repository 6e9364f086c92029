// The application as the opener of documents by path. Tests make several applications in
// one process: each installs itself, and one that goes removes only itself.

#include <QObject>

#include "services/app_services.h"
#include "services/document_opener.h"

namespace lum {

void InstallDocumentOpener(IAppServices& app) {
    IAppServices* owner = &app;
    SetDocumentOpener(owner, [owner](const std::string& path) { return owner->OpenDocumentFile(path); });
    QObject::connect(&app.Owner(), &QObject::destroyed, [owner] { ClearDocumentOpener(owner); });
}

}  // namespace lum
