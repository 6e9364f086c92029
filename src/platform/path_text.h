#pragma once
// File names (and the texts that stand beside them in lists of files) in the file system's
// own encoding, so that every name survives the trip through a widget.

#include <QString>
#include <string>
#include <string_view>

namespace lum {

QString PathText(std::string_view path);
std::string PathBytes(const QString& text);

}  // namespace lum
