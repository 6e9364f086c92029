#include "app/command_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <string>

#include "resources/command_ids.h"
#include "resources/command_table.h"

namespace lum {
namespace {

struct ThemeIcon {
    int id;
    const char* themeName;
    const char* letters;  // what the program's own picture shows
};

using namespace cmd;

constexpr auto kToolbarIcons = std::to_array<ThemeIcon>({
    {kFileOpenWindow, "view-list-tree", "FW"},
    {kWorksetLoad, "document-open-recent", "WS"},
    {kFileNew, "document-new", "N"},
    {kFileOpen, "document-open", "O"},
    {kFileSave, "document-save", "S"},
    {kCut, "edit-cut", "X"},
    {kCopy, "edit-copy", "C"},
    {kPaste, "edit-paste", "V"},
    {kFindNext, "go-down-search", "F>"},
    {kFind, "edit-find", "F"},
    {kUndo, "edit-undo", "U"},
    {kRedo, "edit-redo", "R"},
    {kCascade, "window-duplicate", "Ca"},
    {kTileVertical, "view-split-left-right", "||"},
    {kTileHorizontal, "view-split-top-bottom", "="},
    {kPrint, "document-print", "P"},
    {kOutline, "view-list-details", "OL"},
    {kAbout, "help-about", "?"},
    {kUnindent, "format-indent-less", "<<"},
    {kIndent, "format-indent-more", ">>"},
    {kPrintPreview, "document-print-preview", "PV"},
    {kToggleBookmark, "bookmark-new", "BM"},
    {kMatchBrace, "format-text-code", "{}"},
    {kMacroRecord, "media-record", "RC"},
    {kStopRecording, "media-playback-stop", "ST"},
    {kMacroPlay, "media-playback-start", "PL"},
    {kMailCurrentFile, "mail-send", "@"},
    {kShowHidden, "format-text-symbol", "\xc2\xb6"},
});

const ThemeIcon* FindIcon(int id) {
    for (const ThemeIcon& icon : kToolbarIcons) {
        if (icon.id == id) return &icon;
    }
    return nullptr;
}

QPixmap LetterPicture(const QString& letters, const QColor& ink, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink.darker(130), 1));
    painter.setBrush(ink.lighter(185));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont font;
    font.setBold(true);
    font.setPixelSize(letters.size() > 1 ? size * 9 / 22 : size * 13 / 22);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    return picture;
}

}  // namespace

QIcon FallbackCommandIcon(int id) {
    const ThemeIcon* icon = FindIcon(id);
    if (!icon) return {};
    QIcon picture;
    for (int size : {16, 22, 32}) picture.addPixmap(LetterPicture(QString::fromUtf8(icon->letters), QColor(0, 64, 128), size));
    return picture;
}

QIcon CommandIcon(int id) {
    const ThemeIcon* icon = FindIcon(id);
    if (!icon) return {};
    return QIcon::fromTheme(icon->themeName, FallbackCommandIcon(id));
}

QIcon ProgramIcon() {
    QIcon picture;
    for (int size : {16, 32, 48, 64})
        picture.addPixmap(LetterPicture(QStringLiteral("TE"), QColor(0, 96, 96), size));
    return picture;
}

}  // namespace lum
