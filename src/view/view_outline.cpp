// The outline of the document: the view loads the outliner library configured for its
// file's extension, hands it the text and keeps the list window it shows. The window
// answers a click with a go-to-line event (handled in lum_view.cpp). A view keeps the
// library it loaded first until it goes, whatever later happens to its file name or the
// profile.

#include <QWidget>

#include "outline_help/outliner_host.h"
#include "platform/path_text.h"
#include "platform/platform_paths.h"
#include "platform/program_folders.h"
#include "platform/user_interface.h"
#include "plugins/outliner.h"
#include "plugins/outliner_plugin.h"
#include "settings/profile.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The first candidate of the configured name that the loader accepts.
std::unique_ptr<QLibrary> LoadOutlinerLibrary(const std::string& name) {
    for (const std::string& file : OutlinerLibraryCandidates(name, PluginFolder())) {
        auto library = std::make_unique<QLibrary>(PathText(file));
        if (library->load())
            return library;
    }
    return nullptr;
}

}  // namespace

void CLumView::OnOutline() {
    // The outliner reads the text as one run of bytes.
    const char* text = Text().ContiguousText();
    const std::size_t length = static_cast<std::size_t>(Text().Length());
    if (!m_outliner) {
        const std::string name = OutlinerLibraryFor(Profile(ProfilePath()), m_doc.PathName());
        if (name.empty()) {
            ShowMessage(kNoOutlinerMessage, MessageIcon::Exclamation);
            return;
        }
        m_outliner = LoadOutlinerLibrary(name);
        if (!m_outliner) {
            ShowMessage(kNoOutlineFunctionMessage, MessageIcon::Exclamation);
            return;
        }
    }
    auto outline = reinterpret_cast<OutlineFunction>(m_outliner->resolve(outliner::kOutlineExport));
    if (outline == nullptr) {
        ShowMessage(kNoOutlineFunctionMessage, MessageIcon::Exclamation);
        return;
    }
    m_outlineWnd = outline(this, m_doc.PathName().c_str(), text, length);
}

// The list window runs code of the library, so it goes before the library is released.
// Releasing drops the view's handle but leaves the code mapped: QLibrary::unload() of one
// handle unloads the file for every other handle of it as well (other views would lose
// their outliner), and the loader keeps these libraries resident anyway.
void CLumView::ReleaseOutliner() {
    delete m_outlineWnd.data();
    m_outliner.reset();
}

}  // namespace lum
