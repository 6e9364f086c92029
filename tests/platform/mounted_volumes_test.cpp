/*
 * Checks the list of mounted volumes, the search for the volume a path lies on, and the combo box
 * that offers them. The search runs on a made-up list, so its results are fixed, while the other
 * tests use whatever the machine has mounted. The box must agree with both: its items follow the
 * list's order, so one index serves for the list, the search and the box.
 */
#include "platform/mounted_volumes.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <set>

#include "support/temp_dir.h"

namespace lum {
namespace {

TEST(MountedVolumesTest, TheVolumeHoldingAFolderHasTheLongestRootItLiesIn) {
    const std::vector<MountedVolume> volumes = {{"/", ""}, {"/home", "home"}, {"/home/me/usb", "USB"}, {"/media", ""}};
    struct Case {
        const char* path;
        int volume;
    };
    // The match goes by whole path parts: "/home/me/usbstick" begins with the text "/home/me/usb"
    // but is not below it, so "/home" holds it and the answer is 1.
    const Case cases[] = {
        {"/", 0},
        {"/etc", 0},
        {"/home", 1},
        {"/home/me", 1},
        {"/homework", 0},  // a root holds only what lies below it
        {"/home/me/usb", 2},
        {"/home/me/usb/docs", 2},
        {"/home/me/usbstick", 1},
        {"/media/", 3},
        {"relative", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeHolding(volumes, c.path), c.volume) << c.path;
    EXPECT_EQ(VolumeHolding({}, "/"), -1);
    // Without "/" in the list an absolute path can be on no volume, which gives -1 as an empty
    // list does.
    EXPECT_EQ(VolumeHolding({{"/home", ""}}, "/etc"), -1);
}

TEST(MountedVolumesTest, TheSystemsVolumesAreFoldersEachOnceWithTheRootAmongThem) {
    const std::vector<MountedVolume> volumes = MountedVolumes();
    std::set<std::string> roots;
    for (const MountedVolume& volume : volumes) {
        struct stat st {};
        EXPECT_TRUE(::stat(volume.root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << volume.root;
        EXPECT_TRUE(roots.insert(volume.root).second) << volume.root << " twice";
        EXPECT_NE(volume.root, "/proc") << "the system's own file systems are left out";
    }
    EXPECT_TRUE(roots.contains("/"));
}

TEST(MountedVolumesTest, TheBoxShowsEveryVolumeAndSelectsTheOneHoldingTheFolder) {
    test::TempDir dir;
    const std::vector<MountedVolume> volumes = MountedVolumes();
    QComboBox box;
    // Filling must replace old items; if this one stayed, the count would be one too high.
    box.addItem("left over");
    const int selected = FillVolumeBox(box, dir.Path());
    ASSERT_EQ(box.count(), static_cast<int>(volumes.size()));
    EXPECT_EQ(selected, VolumeHolding(volumes, dir.Path()));
    ASSERT_GE(selected, 0);
    EXPECT_EQ(box.currentIndex(), selected);
    for (int i = 0; i < box.count(); ++i) {
        const MountedVolume& volume = volumes[static_cast<std::size_t>(i)];
        EXPECT_EQ(VolumeRootAt(box, i), volume.root);
        EXPECT_EQ(box.itemText(i).toStdString(), volume.name.empty() ? volume.root : volume.root + "  " + volume.name);
    }
    EXPECT_EQ(VolumeRootAt(box, box.count()), "") << "no item, no root";
}

}  // namespace
}  // namespace lum
