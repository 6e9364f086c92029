#include "app/features.h"

#include "app/document_opener.h"
#include "app/lum_app.h"
#include "search/file_search_dialog.h"
#include "frame/doc_tabs.h"
#include "frame/tool_tips.h"
#include "tools/tools_menu.h"
#include "app/macro_recorder_qt.h"
#include "frame/desktop_qt.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallFindInFiles(app);
    InstallDocumentOpener(app);
    InstallDocTabs(app);
    InstallToolTips(app);
    InstallTools(app);
    InstallMacroRecorder(app);
    InstallDesktop(app);
}

}  // namespace lum
