/*
 * Lists the mounted volumes a user can go to and shows them in a combo box. MountedVolumes
 * collects them afresh on each call, and FillVolumeBox adds them in that order, so an index from
 * VolumeHolding is the box's index too. Each item carries its root's bytes as data; VolumeRootAt
 * reads those and never takes the shown text apart.
 */
#include "platform/mounted_volumes.h"

#include <QByteArray>
#include <QComboBox>
#include <QStorageInfo>

#include <sys/stat.h>
#include <algorithm>

#include "platform/path_text.h"

namespace lum {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The root must end where a name ends: "/mnt/a" holds "/mnt/a" and "/mnt/a/x", but not "/mnt/ab".
// The root "/" brings its own slash, so it holds every absolute path.
bool HoldsPath(const std::string& root, const std::string& path) {
    if (!path.starts_with(root))
        return false;
    return root.ends_with('/') || path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

std::vector<MountedVolume> MountedVolumes() {
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        MountedVolume found{PathBytes(volume.rootPath()), PathBytes(volume.name())};
        // A file mounted over a file (a container's /etc/hosts) is no place to go.
        if (!IsFolder(found.root))
            continue;
        // A folder mounted over twice shows the last mount only, which is what it holds.
        std::erase_if(volumes, [&](const MountedVolume& v) { return v.root == found.root; });
        volumes.push_back(std::move(found));
    }
    return volumes;
}

// Roots nest, so the longest one wins: with "/" and "/home" mounted, "/home/u" belongs to "/home".
int VolumeHolding(const std::vector<MountedVolume>& volumes, const std::string& path) {
    int best = -1;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string& root = volumes[i].root;
        if (!root.empty() && HoldsPath(root, path) &&
            (best < 0 || root.size() > volumes[static_cast<std::size_t>(best)].root.size()))
            best = static_cast<int>(i);
    }
    return best;
}

int FillVolumeBox(QComboBox& box, const std::string& currentFolder) {
    box.clear();
    const std::vector<MountedVolume> volumes = MountedVolumes();
    for (const MountedVolume& volume : volumes) {
        const std::string text = volume.name.empty() ? volume.root : volume.root + "  " + volume.name;
        box.addItem(PathText(text), QByteArray::fromStdString(volume.root));
    }
    const int current = VolumeHolding(volumes, currentFolder);
    // Qt makes the first item added to an empty box current by itself, so -1 has to be set as
    // well: it leaves nothing selected.
    box.setCurrentIndex(current);
    return current;
}

std::string VolumeRootAt(const QComboBox& box, int index) { return box.itemData(index).toByteArray().toStdString(); }

}  // namespace lum
