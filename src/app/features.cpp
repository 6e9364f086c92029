#include "app/features.h"

#include "app/lum_app.h"
#include "frame/desktop_qt.h"
#include "frame/doc_tabs.h"
#include "frame/file_open_window.h"
#include "frame/quick_open_window.h"
#include "frame/tips_dialog.h"
#include "frame/tool_tips.h"
#include "lsp/lsp_client.h"
#include "macro/macro_recorder_qt.h"
#include "options/options_sheet.h"
#include "print/print_commands.h"
#include "search/file_search_dialog.h"
#include "services/document_opener.h"
#include "tools/mail_commands.h"
#include "tools/output_commands.h"
#include "tools/tools_menu.h"
#include "tools/workset_commands.h"
#include "view/key_bindings.h"
#include "view/lum_view.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallFindInFiles(app);
    InstallDocumentOpener(app);
    InstallDocTabs(app);
    InstallToolTips(app);
    InstallWorksets(app);
    InstallTools(app);
    InstallOutputWindow(app);
    InstallMacroRecorder(app);
    // Keys the views or the window take as commands go into macros as those commands.
    SetKeyCommandLookup([](QObject* receiver, int key, Qt::KeyboardModifiers modifiers) -> std::optional<int> {
        if (receiver && !qobject_cast<CLumView*>(receiver))
            return std::nullopt;
        return CommandForKey(key, modifiers);
    });
    InstallPrinting(app);
    InstallOptionsSheet(app);
    InstallTipsOfTheDay(app);
    InstallMail(app);
    InstallFileOpenWindow(app);
    InstallQuickOpen(app);
    InstallDesktop(app);
    InstallLanguageServers(app);
}

}  // namespace lum
