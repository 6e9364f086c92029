#pragma once
// Document bytes as Qt text and back, through the one decoding function of code_page.h.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "display/code_page.h"

namespace lum {

QString ShownText(CodePage page, std::string_view bytes);
// Characters the set cannot hold become '?'.
std::string DocumentBytes(CodePage page, const QString& text);
// Nothing when the set lacks one of the characters.
std::optional<std::string> ExactDocumentBytes(CodePage page, const QString& text);

}  // namespace lum
