/*
 * Passes text through UTF-32, where each character is one element, so one beyond U+FFFF reaches
 * the encoder whole instead of as two QString surrogates.
 */
#include "display/code_page_qt.h"

namespace lum {

QString ShownText(CodePage page, std::string_view bytes) {
    std::u32string chars = DecodeText(page, bytes);
    return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}

std::string DocumentBytes(CodePage page, const QString& text) { return EncodeText(page, text.toStdU32String()); }

std::optional<std::string> ExactDocumentBytes(CodePage page, const QString& text) {
    return EncodeTextExactly(page, text.toStdU32String());
}

}  // namespace lum
