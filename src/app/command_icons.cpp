/*
 * Finds a picture for a command id, trying the icon theme first, then a picture built into the
 * program, then letters drawn on a small plate. One constant table drives the choice: IconSourceOf
 * decides which source applies, and CommandIcon fetches the picture from it. UseIconTheme sets up
 * the theme lookup that this decision rests on, so it belongs before the first request for a
 * command icon. Separately, the program's own icon is served from built-in pictures, which can
 * also be copied into a user's icon folder.
 */
#include "app/command_icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk_file.h"
#include "platform/path_text.h"
#include "platform/safe_save.h"
#include "resources/command_ids.h"

// The pictures built into the program; outside any namespace, as Qt's resource start-up asks.
static void InitIconResources() { Q_INIT_RESOURCE(lum_icons); }

namespace lum {
namespace {

// One command's possible pictures. IconSourceOf tries them in field order and skips a null one.
struct IconEntry {
    int id;
    const char* themeName;  // the freedesktop or theme name; nullptr where no theme has one
    const char* shipped;    // the program's own picture, nullptr when the themes suffice
    const char* letters;    // the last resort of a toolbar command, nullptr for menu-only ones
};

using namespace cmd;

// Every toolbar command first, then the menu commands a picture fits.
constexpr auto kCommandIcons = std::to_array<IconEntry>({
    {kFileOpenWindow, "view-list-tree", nullptr, "FW"},
    {kWorksetLoad, "project-open", nullptr, "WS"},
    {kFileNew, "document-new", nullptr, "N"},
    {kFileOpen, "document-open", nullptr, "O"},
    {kFileSave, "document-save", nullptr, "S"},
    {kCut, "edit-cut", nullptr, "X"},
    {kCopy, "edit-copy", nullptr, "C"},
    {kPaste, "edit-paste", nullptr, "V"},
    {kFindNext, "go-down-search", nullptr, "F>"},
    {kFind, "edit-find", nullptr, "F"},
    {kUndo, "edit-undo", nullptr, "U"},
    {kRedo, "edit-redo", nullptr, "R"},
    {kCascade, "window-duplicate", nullptr, "Ca"},
    {kTileVertical, "view-split-left-right", nullptr, "||"},
    {kTileHorizontal, "view-split-top-bottom", nullptr, "="},
    {kPrint, "document-print", nullptr, "P"},
    {kOutline, "code-context", nullptr, "OL"},
    {kAbout, "help-about", nullptr, "?"},
    {kUnindent, "format-indent-less", nullptr, "<<"},
    {kIndent, "format-indent-more", nullptr, ">>"},
    {kPrintPreview, "document-print-preview", nullptr, "PV"},
    {kToggleBookmark, "bookmark-new", nullptr, "BM"},
    {kMatchBrace, nullptr, ":/lum/actions/lum-match-brace.svg", "{}"},
    {kMacroRecord, "media-record", nullptr, "RC"},
    {kStopRecording, "media-playback-stop", nullptr, "ST"},
    {kMacroPlay, "media-playback-start", nullptr, "PL"},
    {kMailCurrentFile, "mail-send", nullptr, "@"},
    {kShowHidden, nullptr, ":/lum/actions/lum-show-hidden.svg", "\xc2\xb6"},
    // Menu commands.
    {kFileClose, "document-close", nullptr, nullptr},
    {kFileSaveAs, "document-save-as", nullptr, nullptr},
    {kSaveAll, "document-save-all", nullptr, nullptr},
    {kInsertFile, "insert-text", nullptr, nullptr},
    {kProperties, "document-properties", nullptr, nullptr},
    {kPrintSetup, "configure", nullptr, nullptr},
    {kMailAllFiles, "mail-attachment", nullptr, nullptr},
    {kExit, "application-exit", nullptr, nullptr},
    {kSelectAll, "edit-select-all", nullptr, nullptr},
    {kReplace, "edit-find-replace", nullptr, nullptr},
    {kUppercase, "format-text-uppercase", nullptr, nullptr},
    {kLowercase, "format-text-lowercase", nullptr, nullptr},
    {kBlanksToTabs, nullptr, ":/lum/actions/lum-blanks-to-tabs.svg", nullptr},
    {kTabsToBlanks, nullptr, ":/lum/actions/lum-tabs-to-blanks.svg", nullptr},
    {kGotoLine, "go-jump", nullptr, nullptr},
    {kNextBookmark, "go-down", nullptr, nullptr},
    {kPreviousBookmark, "go-up", nullptr, nullptr},
    {kClearBookmarks, "bookmark-remove", nullptr, nullptr},
    {kWorksetOpen, "project-open", nullptr, nullptr},
    {kWorksetNew, "project-development-new-template", nullptr, nullptr},
    {kWorksetEdit, "document-edit", nullptr, nullptr},
    {kMacroSave, "document-save", nullptr, nullptr},
    {kMacroLoad, "document-open", nullptr, nullptr},
    {kFindInFiles, "edit-find", nullptr, nullptr},
    {kRunProgram, "system-run", nullptr, nullptr},
    {kOpenTerminal, "utilities-terminal", nullptr, nullptr},
    {kChangeDirectory, "folder-open", nullptr, nullptr},
    {kOptionsSettings, "configure", nullptr, nullptr},
    {kWindowNew, "window-new", nullptr, nullptr},
    {kHelp, "help-contents", nullptr, nullptr},
    {kContextHelp, "help-contextual", nullptr, nullptr},
});

// Gives null for an id without a row. The table is constant and lives as long as the program, so
// the pointer stays valid.
const IconEntry* FindIcon(int id) {
    for (const IconEntry& icon : kCommandIcons) {
        if (icon.id == id)
            return &icon;
    }
    return nullptr;
}

QPixmap LetterPicture(const QString& letters, const QColor& ink, int size) {
    QPixmap picture(size, size);
    // A new pixmap has undefined content; without this fill the corners outside the rounded plate
    // would show it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink.darker(130), 1));
    painter.setBrush(ink.lighter(185));
    // The half-pixel inset centres the one-pixel outline on pixels and keeps it inside the
    // picture: at size 16 it runs from 0.5 to 15.5.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont font;
    font.setBold(true);
    // Two letters need a smaller font to fit: at size 22 one letter gets 13 pixels and two get 9,
    // at size 16 it is 9 and 6. The length counts UTF-16 units, so the two UTF-8 bytes of the
    // kShowHidden sign count as one letter.
    font.setPixelSize(letters.size() > 1 ? size * 9 / 22 : size * 13 / 22);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    return picture;
}

// A picture built into the program to a file, by a fresh file renamed over the old one,
// so that a desktop reading it never sees half.
bool CopyIfDifferent(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = source.readAll();
    const std::string_view bytes(picture.constData(), static_cast<std::size_t>(picture.size()));
    const std::string target = PathBytes(to);
    std::string existing;
    // An identical file is left untouched, so repeated installs write nothing. A missing or
    // unreadable target falls through to the write.
    if (ReadRegularFile(target, existing) == FileError::None && existing == bytes)
        return true;
    // Creates all missing parent folders and also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(to).path()))
        return false;
    return SaveBytesSafely(target, bytes) == FileError::None;
}

// The answer depends on the theme and search folders in force at the time of the call, so it can
// change after UseIconTheme.
bool ThemeHas(const IconEntry& icon) {
    return icon.themeName != nullptr && QIcon::hasThemeIcon(QString::fromLatin1(icon.themeName));
}

// Platforms without a desktop theme (offscreen, minimal) give Qt no folders to look for
// themes in; the data folders of the system and the user hold them.
void AddIconFolders() {
    QStringList folders = QIcon::themeSearchPaths();
    const QStringList before = folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = data + QStringLiteral("/icons");
        // A data folder such as "/usr/share" contributes "/usr/share/icons", if that exists and is
        // not listed yet. New folders go to the end, so those Qt already had keep precedence.
        if (!folders.contains(icons) && QFileInfo(icons).isDir())
            folders.append(icons);
    }
    if (folders != before)
        QIcon::setThemeSearchPaths(folders);
}

}  // namespace

void UseIconTheme() {
    InitIconResources();
    AddIconFolders();
    // Qt turns to the fallback theme for names that the current theme lacks, so this helps even
    // when the user's own theme is kept.
    QIcon::setFallbackThemeName(QString::fromLatin1(kFallbackIconTheme));
    // Without a desktop that names a theme Qt asks none but "hicolor", which holds
    // application icons only; the program's theme then stands in for the user's.
    const QString theme = QIcon::themeName();
    // Any other theme name is taken as the user's choice and stays.
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kFallbackIconTheme));
}

// Examples from the table: kMatchBrace names no theme icon and gives Shipped; kCut gives Theme, or
// Letters if the theme lacks it; kExit has neither picture nor letters, so without a theme icon it
// gives None.
CommandIconSource IconSourceOf(int id) {
    const IconEntry* icon = FindIcon(id);
    if (!icon)
        return CommandIconSource::None;
    if (ThemeHas(*icon))
        return CommandIconSource::Theme;
    if (icon->shipped)
        return CommandIconSource::Shipped;
    return icon->letters ? CommandIconSource::Letters : CommandIconSource::None;
}

// Looks at the letters alone, whatever the theme holds: kMatchBrace gives "{}" here although
// CommandIcon would use its built-in picture. Menu-only commands give a null icon.
QIcon FallbackCommandIcon(int id) {
    const IconEntry* icon = FindIcon(id);
    if (!icon || !icon->letters)
        return {};
    QIcon picture;
    // Each size is drawn separately, so the icon has a sharp picture at these sizes instead of one
    // scaled from another.
    for (int size : {16, 22, 32})
        picture.addPixmap(LetterPicture(QString::fromUtf8(icon->letters), QColor(0, 64, 128), size));
    return picture;
}

QIcon CommandIcon(int id) {
    switch (IconSourceOf(id)) {
    // FindIcon needs no null test in these cases: a source other than None means that the row
    // exists and that the field used is set.
    case CommandIconSource::Theme: return QIcon::fromTheme(QString::fromLatin1(FindIcon(id)->themeName));
    case CommandIconSource::Shipped: return QIcon(QString::fromLatin1(FindIcon(id)->shipped));
    case CommandIconSource::Letters: return FallbackCommandIcon(id);
    case CommandIconSource::None: break;
    }
    return {};
}

// Returns true only if every picture is in place afterwards, whether newly written or already
// identical.
bool InstallUserIcons(const QString& dataHome) {
    InitIconResources();
    // With an empty folder the target would become "/icons/hicolor/" at the root of the file
    // system.
    if (dataHome.isEmpty())
        return false;
    const QString themeFolder = dataHome + QStringLiteral("/icons/hicolor/");
    std::vector<std::pair<QString, QString>> copies = {
        {QStringLiteral(":/lum/lum.svg"), themeFolder + QStringLiteral("scalable/apps/lum.svg")}};
    // Both places of %1 take the same number: size 48 copies ":/lum/lum-48.png" to
    // "48x48/apps/lum.png" under the theme folder.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        copies.emplace_back(QStringLiteral(":/lum/lum-%1.png").arg(size),
                            themeFolder + QStringLiteral("%1x%1/apps/lum.png").arg(size));
    bool allWritten = true;
    for (const auto& [from, to] : copies)
        allWritten = CopyIfDifferent(from, to) && allWritten;
    return allWritten;
}

QIcon ProgramIcon() {
    InitIconResources();
    // Built in, so that a program that was never installed shows it as well.
    QIcon picture;
    // The same sizes as in InstallUserIcons; each needs its picture among the built-in resources.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        picture.addFile(QStringLiteral(":/lum/lum-%1.png").arg(size), QSize(size, size));
    return picture;
}

}  // namespace lum
