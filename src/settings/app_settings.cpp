/*
 * Defines the global application settings, which start with the built-in filters and table
 * defaults.
 */
#include "settings/app_settings.h"

#include "settings/settings_keys.h"

namespace lum {

CLumAppSettings::CLumAppSettings() : m_fileFilters(BuiltInFileFilters()) {
    ApplySettingDefaults(SettingsHolders{nullptr, nullptr, this});
}

CLumAppSettings g_appSettings;

}  // namespace lum
