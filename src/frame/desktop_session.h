#pragma once
// Saving and restoring the desktop: which documents were open, in which document
// windows, where those stood and in what stacking order, and the main window's
// placement. This is the model the window classes drive; it talks only to the profile.
//
// One save runs: BeginDesktopSave when the user closes the main window (the GUI numbers
// the document windows 0, 1, ... topmost first), SaveWindowState for every document window
// destroyed from then on, WriteDesktopOrder at exit. Restoring reads SavedWindows and
// opens them in that order, bottom-most first, so the stacking order comes back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/desktop_placement.h"
#include "settings/profile.h"
#include "text/view_place.h"

namespace lum {

// The "ZOrder" value: the window-order list from its last (bottom-most) entry to its
// first (topmost), joined by ","; an empty entry gives an empty item.
std::string BuildZOrder(const std::vector<std::string>& windowOrder);
// The key numbers of a "ZOrder" value in order, empty items skipped.
std::vector<std::string> SplitZOrder(std::string_view zorder);

class DesktopSession {
public:
    // Where the desktop lives in the profile. The three window keys are followed by the
    // window's key number ("DocPath3").
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kDesktopSection = "Desktop";
    static constexpr const char* kSaveDesktopKey = "SaveDesktop";
    static constexpr const char* kZOrderKey = "ZOrder";
    static constexpr const char* kMainFrameKey = "MainFrame";
    static constexpr const char* kDocPathKey = "DocPath";
    static constexpr const char* kTemplateIdKey = "TpltID";
    static constexpr const char* kPlacementKey = "Placement";
    // The caret, top line and bookmarks of the window's view (text/view_place.h); a reader
    // that does not know the key passes it by.
    static constexpr const char* kPlaceKey = "Place";

    // A stacking position for a window that was not numbered by BeginDesktopSave.
    static constexpr int kNoStackingPosition = -1;

    struct SavedWindow {
        std::string key;  // the key number, as text
        int templateId = 0;
        std::string docPath;
        std::optional<ViewPlace> place;  // none when not saved or not readable
        bool operator==(const SavedWindow&) const = default;
    };

    explicit DesktopSession(Profile& profile) : m_profile(profile) {}

    // [Settings] "SaveDesktop", default on.
    void ReadSaveDesktopFlag();
    bool SaveDesktop() const { return m_saveDesktop; }
    void SetSaveDesktop(bool on) { m_saveDesktop = on; }
    // Set by BeginDesktopSave and kept for the rest of the run, also when the close is
    // cancelled: document windows destroyed afterwards still save themselves.
    bool IsClosing() const { return m_closing; }

    // Only with the flag on: deletes [Desktop], restarts the key numbers and makes the
    // window-order list hold windowCount empty entries.
    void BeginDesktopSave(int windowCount);
    // 0 with the flag off; otherwise the next key number of this save (1 first).
    int NextDesktopIndex();
    // Records one document window: nothing for an untitled document (empty path);
    // otherwise its key number goes into the window-order list at stackingPosition (when
    // that is one of the numbered positions) and its path, template id and placement are
    // written. Returns the key number, or 0 when nothing was written.
    int SaveWindowState(int stackingPosition, std::string_view docPath, int templateId,
                        const WindowPlacement& placement, const std::optional<ViewPlace>& place = std::nullopt);
    // Writes "SaveDesktop" and "ZOrder" (empty with the flag off).
    bool WriteDesktopOrder();
    const std::vector<std::string>& WindowOrder() const { return m_windowOrder; }

    // The saved document windows to reopen, bottom-most first. Entries without a template
    // id are left out; the caller skips those whose template it does not know.
    std::vector<SavedWindow> SavedWindows() const;
    // "Placement" + key, when it is a document window's placement.
    std::optional<WindowPlacement> DocumentPlacement(std::string_view key) const;

    // [Settings] "MainFrame", applied on the main window's first show whatever the flag.
    std::optional<WindowPlacement> MainFramePlacement() const;
    // Written when the main window is destroyed, only with the flag on.
    bool SaveMainFramePlacement(const WindowPlacement& placement);

private:
    Profile& m_profile;
    bool m_saveDesktop = true;
    bool m_closing = false;
    int m_keyCounter = 0;
    std::vector<std::string> m_windowOrder;
};

}  // namespace lum
