#include "display/document_language.h"

#include <algorithm>

#include "text/lum_doc.h"

namespace lum {
namespace {

// Enough of a "#!" line to name its interpreter; a file of one huge line is not copied.
constexpr TextPos kFirstLineRead = 256;

}  // namespace

Language LanguageOfDocument(const CLumDoc& doc) {
    const TextBuffer& text = doc.Buffer();
    const TextPos limit = std::min(text.Length(), kFirstLineRead);
    const TextPos lineFeed = text.FindForward(0, limit, '\n');
    return LanguageOfFile(doc.PathName(), text.GetText(0, lineFeed < 0 ? limit : lineFeed));
}

}  // namespace lum
