#include "app/features.h"

#include "app/lum_app.h"
#include "frame/doc_tabs.h"
#include "frame/tool_tips.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallDocTabs(app);
    InstallToolTips(app);
}

}  // namespace lum
