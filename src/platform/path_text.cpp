/*
 * Converts file names between bytes and QString with Qt's file name encoding, in both directions.
 */
#include "platform/path_text.h"

#include <QFile>

namespace lum {

QString PathText(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace lum
