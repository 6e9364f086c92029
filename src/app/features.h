#pragma once
// The parts built on top of the main window (printing, find in files, tools, tabs, macros,
// ...) attach here: each installs its hooks (services/app_hooks.h) and its command targets
// (IAppServices::AddCommandTarget) in one Install function, called from InstallFeatures once at
// start-up, before the main window is made.

namespace lum {

class CLumApp;

void InstallFeatures(CLumApp& app);

}  // namespace lum
