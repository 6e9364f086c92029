/*
 * Runs ApplySettingDefaults on each default-constructed COptions, the global g_options included.
 */
#include "app/options.h"

#include "app/settings_keys.h"

namespace lum {

COptions::COptions() { ApplySettingDefaults(SettingsHolders{this, nullptr, nullptr}); }

COptions g_options;

}  // namespace lum
