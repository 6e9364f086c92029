/*
 * Keeps one opener for the whole process, together with its owner, which serves only as an
 * identity to compare.
 */
#include "services/document_opener.h"

namespace lum {
namespace {

struct Installed {
    const void* owner = nullptr;
    DocumentOpener opener;
};

// Made at the first call, so static initialisers elsewhere can already use it.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

void SetDocumentOpener(const void* owner, DocumentOpener opener) { Current() = {owner, std::move(opener)}; }

void ClearDocumentOpener(const void* owner) {
    if (Current().owner == owner)
        Current() = {};
}

CLumDoc* OpenDocumentAtPath(const std::string& path) {
    const DocumentOpener& opener = Current().opener;
    return opener ? opener(path) : nullptr;
}

}  // namespace lum
