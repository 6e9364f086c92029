#pragma once
// Reading the settings at start-up and writing them at exit. The profile is touched twice
// in a run: LoadSettings fills the holders, SaveSettings writes them back in one go. In
// between, the option pages change the holders in memory only.

#include <functional>

#include "settings/settings_keys.h"

namespace lum {

class Profile;

// Desktop persistence owns [Settings] SaveDeskTop, which it writes together with its window
// order. It installs these hooks; while m_onSave is empty SaveSettings writes the key
// itself, so the "Restore desktop" choice is never lost.
struct DesktopFlagHooks {
    std::function<void(bool restoreDesktop)> onLoad;
    std::function<void(Profile& profile, bool restoreDesktop)> onSave;
};

extern DesktopFlagHooks g_desktopFlagHooks;

// Every key of the general sections from the program's profile, then the mail flag from the
// system profile, then the open-file filter list. Missing keys give the table's defaults;
// TabLength and Intervall are kept in their ranges. Nothing is reported.
void LoadSettings(const Profile& profile, const Profile& systemProfile,
                  const SettingsHolders& holders = GlobalSettingsHolders());

// The desktop hand-over first, then every key the exit step owns, in one replacement of the
// file. A failed write is not reported: the file then stays as it was.
void SaveSettings(Profile& profile, const SettingsHolders& holders = GlobalSettingsHolders());

// WIN.INI [Mail] MAPI where the key exists; otherwise whether xdg-email is on PATH.
bool MailAvailable(const Profile& systemProfile);

}  // namespace lum
