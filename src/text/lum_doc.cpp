#include "text/lum_doc.h"

namespace lum {

CLumDoc::CLumDoc(IDocumentHost* host) : m_host(host) {}

CLumDoc::~CLumDoc() = default;

void CLumDoc::SetPathName(const std::string& path) {
    m_pathName = path;
    std::string::size_type slash = path.rfind('/');
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lum
