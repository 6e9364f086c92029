#include "app/features.h"

#include "app/lum_app.h"
#include "display/print_commands.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallPrinting(app);
}

}  // namespace lum
