#include "app/features.h"

#include "app/lum_app.h"
#include "app/macro_recorder_qt.h"

namespace lum {

void InstallFeatures(CLumApp& app) {
    // One line per part, in the order their menus and hooks should be served.
    InstallMacroRecorder(app);
}

}  // namespace lum
