/*
 * Runs ApplySettingDefaults on each default-constructed CPrintOptions, passed as the second
 * holder.
 */
#include "app/print_options.h"

#include "app/settings_keys.h"

namespace lum {

CPrintOptions::CPrintOptions() { ApplySettingDefaults(SettingsHolders{nullptr, this, nullptr}); }

CPrintOptions g_printOptions;

}  // namespace lum
