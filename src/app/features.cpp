#include "app/features.h"

#include "app/lum_app.h"
#include "tools/tools_menu.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallTools(app);
}

}  // namespace lum
