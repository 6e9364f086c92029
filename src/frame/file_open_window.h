#pragma once
// The file-open side window in the running program: made with the main window, hidden at
// start-up when the setting says so, listed again when the working directory or the
// extension list changes, and shown or hidden by the View menu's "&File Open Window".

namespace lum {

class IAppServices;
class CFileOpenBar;

void InstallFileOpenWindow(IAppServices& app);

// The bar of the running main window, or none before it is made.
CFileOpenBar* CurrentFileOpenBar();

}  // namespace lum
