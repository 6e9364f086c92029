#include "platform/pseudo_file_system.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <algorithm>
#include <iterator>

namespace lum {
namespace {

// Kinds the kernel's header does not name.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kFuseControlMagic = 0x65735543;
constexpr unsigned long kMessageQueueMagic = 0x19800202;

// devtmpfs is missing: it states itself as tmpfs, like the memory file systems that hold
// real files, and holds nothing but device nodes and folders itself.
constexpr unsigned long kPseudoKinds[] = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,      DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
    TRACEFS_MAGIC,    SECURITYFS_MAGIC, PSTOREFS_MAGIC,     EFIVARFS_MAGIC,     BPF_FS_MAGIC,        SELINUX_MAGIC,
    SMACK_MAGIC,      BINFMTFS_MAGIC,   NSFS_MAGIC,         kConfigFsMagic,     kFuseControlMagic,   kMessageQueueMagic,
};

}  // namespace

bool IsOnPseudoFileSystem(int fd) {
    struct statfs st {};
    if (::fstatfs(fd, &st) != 0)
        return false;
    const auto kind = static_cast<unsigned long>(st.f_type);
    return std::find(std::begin(kPseudoKinds), std::end(kPseudoKinds), kind) != std::end(kPseudoKinds);
}

}  // namespace lum
