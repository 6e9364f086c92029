/*
 * Defines the global printing options, filled with defaults on construction.
 */
#include "settings/print_options.h"

#include "settings/settings_keys.h"

namespace lum {

CPrintOptions::CPrintOptions() { ApplySettingDefaults(SettingsHolders{nullptr, this, nullptr}); }

CPrintOptions g_printOptions;

}  // namespace lum
