#pragma once
// The mounted volumes a drive box offers in place of drive letters, and the box itself:
// one item per volume, its root and name, the one holding the current folder selected.

#include <string>
#include <vector>

class QComboBox;

namespace lum {

struct MountedVolume {
    std::string root;  // the folder it is mounted on, in the file system's bytes
    std::string name;  // its label; empty when it has none
};

// The volumes of real file systems (the system's own pseudo file systems left out) that
// are ready and mounted on a folder, each root once, in the order of the mount table.
std::vector<MountedVolume> MountedVolumes();

// The volume of the list that holds the absolute folder path: the one with the longest
// root that path lies in; -1 when none does.
int VolumeHolding(const std::vector<MountedVolume>& volumes, const std::string& path);

// Fills box with the volumes, each shown as its root, two blanks and its name, and
// selects the one that holds currentFolder. The index selected, or -1.
int FillVolumeBox(QComboBox& box, const std::string& currentFolder);
// The root of the volume at index of a box FillVolumeBox filled; empty for no item.
std::string VolumeRootAt(const QComboBox& box, int index);

}  // namespace lum
