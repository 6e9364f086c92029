/*
 * Keeps the desktop in two profile sections: numbered entries for the document windows, and the
 * order string that lists their numbers. In a save, BeginDesktopSave sizes the order list,
 * SaveWindowState fills its slots, and WriteDesktopOrder stores it afterwards; SavedWindows finds
 * the entries only through that string. With the flag off, window saves do nothing and the order
 * is written empty.
 */
#include "frame/desktop_session.h"

#include "platform/split_list.h"

namespace lum {
namespace {

std::string NumberedKey(const char* name, std::string_view key) { return std::string(name) + std::string(key); }

}  // namespace

// {"2", "1", "3"} gives "3,1,2".
std::string BuildZOrder(const std::vector<std::string>& windowOrder) {
    std::string zorder;
    for (auto entry = windowOrder.rbegin(); entry != windowOrder.rend(); ++entry) {
        // Compares positions rather than testing zorder for emptiness, so an empty last entry
        // still gets its comma: {"1", ""} gives ",1".
        if (entry != windowOrder.rbegin())
            zorder += ',';
        zorder += *entry;
    }
    return zorder;
}

std::vector<std::string> SplitZOrder(std::string_view zorder) { return SplitList(zorder, ","); }

void DesktopSession::ReadSaveDesktopFlag() {
    m_saveDesktop = m_profile.GetInt(kSettingsSection, kSaveDesktopKey, 1) != 0;
}

void DesktopSession::BeginDesktopSave(int windowCount) {
    if (!m_saveDesktop)
        return;
    // Key numbers restart at 1, so without this a save of fewer windows would leave
    // higher-numbered entries behind.
    m_profile.DeleteSection(kDesktopSection);
    m_keyCounter = 0;
    // A negative count gives an empty list; cast directly it would become a huge size.
    m_windowOrder.assign(windowCount > 0 ? static_cast<std::size_t>(windowCount) : 0, {});
    m_closing = true;
}

int DesktopSession::NextDesktopIndex() {
    if (!m_saveDesktop)
        return 0;
    return ++m_keyCounter;
}

int DesktopSession::SaveWindowState(int stackingPosition, std::string_view docPath, int templateId,
                                    const WindowPlacement& placement, const std::optional<ViewPlace>& place) {
    if (docPath.empty())
        return 0;
    // Taken only after the path check, so an untitled window uses up no number and its slot in the
    // order stays empty.
    int n = NextDesktopIndex();
    if (n == 0)
        return 0;
    std::string key = std::to_string(n);
    // The sign is tested before the cast, which would turn -1 into a huge index. Outside the list
    // the entry is still written, but no order names it.
    if (stackingPosition >= 0 && static_cast<std::size_t>(stackingPosition) < m_windowOrder.size())
        m_windowOrder[static_cast<std::size_t>(stackingPosition)] = key;
    Profile::Batch batch(m_profile);
    m_profile.WriteString(kDesktopSection, NumberedKey(kDocPathKey, key), docPath);
    m_profile.WriteInt(kDesktopSection, NumberedKey(kTemplateIdKey, key), templateId);
    m_profile.WriteString(kDesktopSection, NumberedKey(kPlacementKey, key), FormatPlacement(placement));
    if (place)
        m_profile.WriteString(kDesktopSection, NumberedKey(kPlaceKey, key), FormatPlace(*place));
    return n;
}

bool DesktopSession::WriteDesktopOrder() {
    Profile::Batch batch(m_profile);
    m_profile.WriteInt(kSettingsSection, kSaveDesktopKey, m_saveDesktop ? 1 : 0);
    m_profile.WriteString(kSettingsSection, kZOrderKey, m_saveDesktop ? BuildZOrder(m_windowOrder) : std::string());
    return batch.Ok();
}

std::vector<DesktopSession::SavedWindow> DesktopSession::SavedWindows() const {
    std::vector<SavedWindow> windows;
    for (std::string& key : SplitZOrder(m_profile.GetString(kSettingsSection, kZOrderKey))) {
        int templateId = m_profile.GetInt(kDesktopSection, NumberedKey(kTemplateIdKey, key), 0);
        // 0 is also the default read above, so a key in the order without a stored template id is
        // dropped here.
        if (templateId == 0)
            continue;
        std::string path = m_profile.GetString(kDesktopSection, NumberedKey(kDocPathKey, key));
        std::optional<ViewPlace> place = ParsePlace(m_profile.GetString(kDesktopSection, NumberedKey(kPlaceKey, key)));
        // The key is moved only now, after the last read that builds a name from it.
        windows.push_back({std::move(key), templateId, std::move(path), std::move(place)});
    }
    return windows;
}

std::optional<WindowPlacement> DesktopSession::DocumentPlacement(std::string_view key) const {
    return ParsePlacement(m_profile.GetString(kDesktopSection, NumberedKey(kPlacementKey, key)),
                          PlacementOwner::DocumentWindow);
}

std::optional<WindowPlacement> DesktopSession::MainFramePlacement() const {
    return ParsePlacement(m_profile.GetString(kSettingsSection, kMainFrameKey), PlacementOwner::MainWindow);
}

bool DesktopSession::SaveMainFramePlacement(const WindowPlacement& placement) {
    if (!m_saveDesktop)
        return false;
    return m_profile.WriteString(kSettingsSection, kMainFrameKey, FormatPlacement(placement));
}

}  // namespace lum
