// The desktop records of a profile of any bytes: saved windows, placements and the window
// order read without harm, and what is read formats back to a text that reads the same.

#include <string>
#include <vector>

#include "frame/desktop_placement.h"
#include "frame/desktop_session.h"
#include "fuzz_support.h"
#include "settings/profile.h"

namespace {

void CheckPlacementRoundTrip(const lum::WindowPlacement& placement, lum::PlacementOwner owner) {
    const std::string text = lum::FormatPlacement(placement);
    FUZZ_CHECK(text.size() == lum::kPlacementLength);
    const std::optional<lum::WindowPlacement> again = lum::ParsePlacement(text, owner);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(lum::FormatPlacement(*again) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string_view bytes = AsText(data, size);
    const std::string path = WriteInputFile("desktop.ini", bytes);
    lum::Profile profile(path);
    lum::DesktopSession session(profile);
    session.ReadSaveDesktopFlag();
    for (const lum::DesktopSession::SavedWindow& window : session.SavedWindows()) {
        FUZZ_CHECK(window.templateId != 0);
        if (std::optional<lum::WindowPlacement> placement = session.DocumentPlacement(window.key))
            CheckPlacementRoundTrip(*placement, lum::PlacementOwner::DocumentWindow);
    }
    if (std::optional<lum::WindowPlacement> main = session.MainFramePlacement())
        CheckPlacementRoundTrip(*main, lum::PlacementOwner::MainWindow);
    // The input itself as a placement text and as a window order.
    for (lum::PlacementOwner owner : {lum::PlacementOwner::DocumentWindow, lum::PlacementOwner::MainWindow})
        if (std::optional<lum::WindowPlacement> placement = lum::ParsePlacement(bytes, owner))
            CheckPlacementRoundTrip(*placement, owner);
    // The order text runs from the last window to the first.
    const std::vector<std::string> order = lum::SplitZOrder(bytes);
    const std::vector<std::string> reversed(order.rbegin(), order.rend());
    FUZZ_CHECK(lum::SplitZOrder(lum::BuildZOrder(reversed)) == order);
    return 0;
}
