// The application as the opener of documents by path. Tests make several applications in
// one process: each installs itself, and one that goes removes only itself.

#include "services/document_opener.h"
#include "app/lum_app.h"

namespace lum {

void InstallDocumentOpener(CLumApp& app) {
    CLumApp* owner = &app;
    SetDocumentOpener(owner, [owner](const std::string& path) { return owner->OpenDocumentFile(path); });
    QObject::connect(owner, &QObject::destroyed, [owner] { ClearDocumentOpener(owner); });
}

}  // namespace lum
