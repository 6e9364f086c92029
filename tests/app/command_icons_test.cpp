// The pictures of the commands and of the program, and the program's icon as the desktop
// finds it by name.

#include "app/command_icons.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QStringList>

#include <sstream>
#include <string>

#include "platform/desktop_entry.h"
#include "resources/command_ids.h"
#include "resources/menu_layout.h"
#include "support/temp_dir.h"

namespace lum {
namespace {

// Qt's icon look-up is global; each test leaves it as it found it.
class CommandIconsTest : public ::testing::Test {
protected:
    CommandIconsTest()
        : m_theme(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName()), m_paths(QIcon::themeSearchPaths()) {
        UseIconTheme();
    }
    ~CommandIconsTest() override {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_theme);
    }

private:
    QString m_theme;
    QString m_fallback;
    QStringList m_paths;
};

bool Draws(const QIcon& icon, int size) {
    if (icon.isNull())
        return false;
    const QPixmap picture = icon.pixmap(size, size);
    return !picture.isNull() && picture.toImage().width() > 0;
}

TEST_F(CommandIconsTest, EveryToolbarCommandHasAThemedOrShippedPicture) {
    for (std::span<const int> slots : {FirstToolbarSlots(), SecondToolbarSlots()}) {
        for (int id : slots) {
            if (id == kToolbarSeparator)
                continue;
            SCOPED_TRACE(id);
            const CommandIconSource source = IconSourceOf(id);
            EXPECT_TRUE(source == CommandIconSource::Theme || source == CommandIconSource::Shipped)
                << "a letter box where the theme (" << QIcon::themeName().toStdString()
                << ") or the program should draw";
            EXPECT_TRUE(Draws(CommandIcon(id), 22));
            EXPECT_TRUE(Draws(FallbackCommandIcon(id), 22)) << "the last resort stays";
        }
    }
}

TEST_F(CommandIconsTest, TheShippedPicturesAndTheProgramIconDraw) {
    for (int id : {cmd::kMatchBrace, cmd::kShowHidden, cmd::kTabsToBlanks, cmd::kBlanksToTabs}) {
        EXPECT_EQ(IconSourceOf(id), CommandIconSource::Shipped) << id;
        EXPECT_TRUE(Draws(CommandIcon(id), 16)) << id;
        EXPECT_TRUE(Draws(CommandIcon(id), 32)) << id << ": the SVG engine must be there";
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(Draws(ProgramIcon(), size)) << size;
    EXPECT_EQ(IconSourceOf(cmd::kCharRight), CommandIconSource::None);
    EXPECT_TRUE(CommandIcon(cmd::kCharRight).isNull());
}

// The name in the entry's Icon= line, looked up as the desktop looks it up: in the hicolor
// theme below the user's data folder.
TEST_F(CommandIconsTest, TheEntrysIconResolvesOnceTheUsersIconsAreInstalled) {
    std::istringstream entry(DesktopEntryText("/usr/bin/lum"));
    std::string line, name;
    while (std::getline(entry, line))
        if (line.starts_with("Icon="))
            name = line.substr(5);
    ASSERT_EQ(name, "lum");

    // The user's folder first, then the system's, where hicolor's index.theme lies.
    test::TempDir dir;
    QIcon::setThemeSearchPaths(QStringList{QString::fromStdString(dir.File("data/icons"))} + QIcon::themeSearchPaths());
    QIcon::setThemeName("hicolor");
    if (QIcon::hasThemeIcon(QString::fromStdString(name)))
        GTEST_SKIP() << "an icon named lum is installed on this system already";
    ASSERT_TRUE(InstallUserIcons(QString::fromStdString(dir.File("data"))));
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());  // a fresh look at the folders
    EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromStdString(name)));
    EXPECT_TRUE(Draws(QIcon::fromTheme(QString::fromStdString(name)), 48));
    for (const char* file : {"scalable/apps/lum.svg", "16x16/apps/lum.png", "256x256/apps/lum.png"})
        EXPECT_TRUE(test::FileExists(dir.File(std::string("data/icons/hicolor/") + file))) << file;

    // A later start puts back a picture that differs from its own.
    const std::string png = dir.File("data/icons/hicolor/48x48/apps/lum.png");
    test::WriteFileBytes(png, "changed by hand");
    EXPECT_TRUE(InstallUserIcons(QString::fromStdString(dir.File("data"))));
    EXPECT_NE(test::ReadFileBytes(png), "changed by hand") << "a different file is replaced";
}

}  // namespace
}  // namespace lum
