#pragma once
// Opening a document by its path the way the application does it: a document that is
// already open is activated instead of being loaded twice. The view opens the file named
// under its caret through this, without knowing the application; the application installs
// itself at start-up. Without an opener nothing is opened.

#include <functional>
#include <string>

namespace lum {

class IAppServices;
class CLumDoc;

using DocumentOpener = std::function<CLumDoc*(const std::string& path)>;

// Installs opener on behalf of owner, replacing any other.
void SetDocumentOpener(const void* owner, DocumentOpener opener);
// Removes the opener of owner; one installed since by another owner stays.
void ClearDocumentOpener(const void* owner);
// The document of path, or nullptr when it could not be opened or no opener is installed.
CLumDoc* OpenDocumentAtPath(const std::string& path);

// Makes app the opener until it goes (app_document_opener.cpp, in the GUI).
void InstallDocumentOpener(IAppServices& app);

}  // namespace lum
