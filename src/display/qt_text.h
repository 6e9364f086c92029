#pragma once
// Document bytes as Qt text and back, through the one decoding function of code_page.h.

#include <QString>
#include <string>
#include <string_view>

#include "display/code_page.h"

namespace lum {

QString ShownText(CodePage page, std::string_view bytes);
// Characters the set cannot hold become '?'.
std::string DocumentBytes(CodePage page, const QString& text);

// File names (and the texts that stand beside them in lists of files) in the file system's
// own encoding, so that every name survives the trip through a widget.
QString PathText(std::string_view path);
std::string PathBytes(const QString& text);

}  // namespace lum
