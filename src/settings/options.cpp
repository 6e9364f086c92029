/*
 * Defines the global editing options, filled with defaults on construction.
 */
#include "settings/options.h"

#include "settings/settings_keys.h"

namespace lum {

COptions::COptions() { ApplySettingDefaults(SettingsHolders{this, nullptr, nullptr}); }

COptions g_options;

}  // namespace lum
