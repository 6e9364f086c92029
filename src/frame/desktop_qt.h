#pragma once
// The desktop in the running program: at close it records where the main window stood and
// every document window (its document, placement and stacking position); at start it
// reopens those documents bottom-most first, so that the stacking order and the active
// window come back; the main window takes its saved placement when it is first shown.
// The "Restore desktop" choice reaches it through the settings' hand-over.

#include <string>

class QMainWindow;
class QMdiSubWindow;
class QWidget;

namespace lum {

class IAppServices;
struct WindowPlacement;

// The program's one document template; its id is what a saved window names.
inline constexpr int kDocTemplateId = 3;

void InstallDesktop(IAppServices& app);

// A window's placement: its normal (restored) rectangle and whether it is minimised or
// maximised. A sub-window's rectangle is in the coordinates of its MDI area.
WindowPlacement PlacementOfMainWindow(const QMainWindow& window);
WindowPlacement PlacementOfSubWindow(const QMdiSubWindow& window);
// Shows window in its normal rectangle first, then minimised or maximised as placement says.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement);

}  // namespace lum
