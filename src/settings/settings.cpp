/*
 * Runs the rows of the settings table against a profile, each row's save mode deciding whether and
 * when it takes part. Values travel through the holders, and steps whose holder is null are
 * skipped.
 */
#include "settings/settings.h"

#include "platform/platform_paths.h"
#include "settings/extension_filters.h"
#include "settings/profile.h"

namespace lum {

DesktopFlagHooks g_desktopFlagHooks;

namespace {

void HandOverDesktopFlag(const SettingKey& row, Profile& profile, const SettingsHolders& holders) {
    if (holders.options == nullptr)
        return;
    if (g_desktopFlagHooks.onSave)
        g_desktopFlagHooks.onSave(profile, holders.options->m_restoreDesktop);
    else
        WriteSetting(row, profile, holders);
}

}  // namespace

bool MailAvailable(const Profile& systemProfile) {
    // An existing key decides alone: a value of 0 or without digits gives false and PATH is not
    // searched.
    if (systemProfile.Find("Mail", "MAPI"))
        return systemProfile.GetInt("Mail", "MAPI", 0) != 0;
    return !FindProgramOnPath("xdg-email").empty();
}

void LoadSettings(const Profile& profile, const Profile& systemProfile, const SettingsHolders& holders) {
    for (const SettingKey& row : SettingKeys())
        if (row.save != SettingSave::Never)
            ReadSetting(row, profile, holders);
    // Called after the loop, so that the hook gets the flag just read.
    if (holders.options && g_desktopFlagHooks.onLoad)
        g_desktopFlagHooks.onLoad(holders.options->m_restoreDesktop);
    if (holders.app) {
        holders.app->m_mapiAvailable = MailAvailable(systemProfile);
        LoadExtensionFilters(profile, holders.app->m_fileFilters);
    }
}

void SaveSettings(Profile& profile, const SettingsHolders& holders) {
    // Lives until the function returns, so both loops, and a hook writing to this profile, share
    // one file replacement.
    Profile::Batch batch(profile);
    for (const SettingKey& row : SettingKeys())
        if (row.save == SettingSave::ByDesktop)
            HandOverDesktopFlag(row, profile, holders);
    for (const SettingKey& row : SettingKeys())
        if (row.save == SettingSave::Always)
            WriteSetting(row, profile, holders);
}

}  // namespace lum
