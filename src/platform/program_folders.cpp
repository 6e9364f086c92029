/*
 * Builds both folder paths from where the running executable lies, preferring an installed folder
 * and falling back to the build folder or the source tree.
 */
#include "platform/program_folders.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/path_text.h"

namespace lum {
namespace {

std::string WithSlash(const QString& dir) {
    std::string path = PathBytes(QDir::cleanPath(dir));
    // cleanPath drops a trailing slash except on the root, which must not become "//".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The installed folder beside the program's bin/, when there is one.
QString Installed(const char* relative) {
    QDir dir(QCoreApplication::applicationDirPath());
    if (dir.dirName() != "bin")
        return {};
    // From /usr/bin, lib/lum gives /usr/bin/../lib/lum, which WithSlash later folds to
    // /usr/lib/lum/.
    const QString candidate = dir.absoluteFilePath(QString("../") + relative);
    return QDir(candidate).exists() ? candidate : QString();
}

}  // namespace

std::string PluginFolder() {
    const QString installed = Installed("lib/lum");
    return WithSlash(installed.isEmpty() ? QCoreApplication::applicationDirPath() : installed);
}

std::string DataFolder() {
    const QString installed = Installed("share/lum");
    return WithSlash(installed.isEmpty() ? QString(LUM_SOURCE_DIR "/data") : installed);
}

}  // namespace lum
