#pragma once
// The document tabs in the running program: the bar is made when start-up asks for it, the
// documents report to it through the application hooks, and its commands (the four jumps
// and the View menu's "&Document tabs") are answered here.

namespace lum {

class IAppServices;
class CDocTabBar;

void InstallDocTabs(IAppServices& app);

// The tab bar of the running main window, or none before it is made.
CDocTabBar* CurrentTabBar();

}  // namespace lum
