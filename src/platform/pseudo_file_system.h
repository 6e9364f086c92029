#pragma once
// The file systems the kernel makes up as it is read (processes, devices, control groups,
// kernel state): their files state a size of nothing or a page and may never end, and a
// tree of them holds links back into the whole system.

namespace lum {

// Whether the open file or folder fd lies on one of those file systems, by the kind the
// file system states for itself. False when that cannot be found out.
bool IsOnPseudoFileSystem(int fd);

}  // namespace lum
