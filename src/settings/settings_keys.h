#pragma once
// The one table of the general profile keys: section, key, what the file holds, the default,
// the range a read value is kept in, the holder member it lives in and whether the exit step
// writes it. The holders' constructors, the loader and the saver all work from this table,
// so a default or a key name is written down exactly once.
//
// The [Extensions] and [Search] sections have keys that follow a pattern and their own
// readers (extension_filters.h, search_history.h); they are not rows here.

#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/app_settings.h"
#include "settings/options.h"
#include "settings/print_options.h"

namespace lum {

class Profile;

// What the profile holds for a key: a signed decimal integer or verbatim text.
enum class SettingType { Int, Text };

enum class SettingSave {
    Always,     // written by the exit step
    Never,      // read at start by its owner only (Splash, Tips Show)
    ByDesktop,  // written by the desktop persistence together with its window order
};

// A colour slot of CLumAppSettings::m_colors; the profile holds the button id. The row's
// number is the Light theme's default, in [Colors]; darkNumber the Dark theme's, in
// [Dark Colors] under the same key.
struct ColorSlotField {
    int index;
    int darkNumber;
};

using SettingField =
    std::variant<std::monostate, bool COptions::*, int COptions::*, std::string COptions::*, bool CPrintOptions::*,
                 int CPrintOptions::*, std::string CPrintOptions::*, bool CLumAppSettings::*, int CLumAppSettings::*,
                 std::string CLumAppSettings::*, ColorSlotField>;

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingType type = SettingType::Int;
    int number = 0;         // default of an Int key
    std::string_view text;  // default of a Text key
    SettingField field;     // std::monostate: no holder member
    SettingSave save = SettingSave::Always;
    int lowest = INT_MIN;  // a value read from the file is clamped to [lowest, highest]
    int highest = INT_MAX;

    int Clamp(int value) const { return value < lowest ? lowest : value > highest ? highest : value; }
};

// The holders a table operation works on; a null holder is skipped.
struct SettingsHolders {
    COptions* options = nullptr;
    CPrintOptions* print = nullptr;
    CLumAppSettings* app = nullptr;
};

SettingsHolders GlobalSettingsHolders();

// Every row, in the order the loader reads them.
std::span<const SettingKey> SettingKeys();
// The row of section and key (names compare without case), or nullptr.
const SettingKey* FindSettingKey(std::string_view section, std::string_view key);

void ApplySettingDefaults(const SettingsHolders& holders);
void ReadSetting(const SettingKey& row, const Profile& profile, const SettingsHolders& holders);
// Integers as decimal text, booleans as 1 or 0, colours as their button ids.
void WriteSetting(const SettingKey& row, Profile& profile, const SettingsHolders& holders);

// The default button id of a colour slot in a theme.
int DefaultColorId(int slot, ColorTheme theme);

// An Int key without a holder member (Options Splash, Tips Show): the profile's value, or the
// table's default when the key is missing. A key that is not in the table reads as 0.
int ReadIntSetting(const Profile& profile, std::string_view section, std::string_view key);

}  // namespace lum
