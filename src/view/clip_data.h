#pragma once
// What the view puts on the clipboard, into a drag and into the primary selection, and
// what it takes from them: the Unicode text every program reads, with line feeds as a
// Linux program expects them (a paste into a terminal carries no CR), and beside it the selection's exact bytes in the program's own format
// (text/clip_bytes.h). A paste or drop takes those bytes only when the text beside them
// is still the text they were copied with, so that a newer copy from another program
// wins even where it left the bytes behind; else it takes the text, as from any program.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "display/code_page.h"

class QMimeData;

namespace lum {

// Document bytes as the clipboard's text: decoded in page, line feeds as they are.
QString ClipText(CodePage page, std::string_view bytes);
// The same bytes in the program's own format.
QByteArray ClipBytesData(CodePage page, std::string_view bytes);
// Both, on data.
void OfferClipData(QMimeData& data, CodePage page, std::string_view bytes);

// The own bytes beside text (clipBytes, empty when none) when they are exact for a
// document of page: copied from a document of that encoding, and text is still the text
// they were copied with. A view into clipBytes.
std::optional<std::string_view> ExactClipBytes(const QString& text, QByteArrayView clipBytes, CodePage page);

// The bytes that pasting text, with the program's own format beside it (empty when none),
// inserts as they stand into a document of page: the own bytes when they are exact there,
// else the text up to its first zero character without carriage returns, encoded in
// page; nothing when page lacks one of its characters.
std::optional<std::string> PastedBytes(const QString& text, QByteArrayView clipBytes, CodePage page);
std::optional<std::string> PastedBytes(const QMimeData& data, CodePage page);

// The mark of a rectangular block: its text again, in a format of the program's own, so
// that a paste into the program inserts the rows at one column on successive lines. The
// mark holds only while the text beside it is still the text it was made for.
inline constexpr const char* kColumnBlockMimeType = "application/x-lum-column-block";
QByteArray ColumnBlockMark(const QString& text);
bool MarksColumnBlock(const QString& text, QByteArrayView mark);
// Marks the text data holds as a block; whether data holds a marked block.
void MarkColumnBlock(QMimeData& data);
bool IsColumnBlock(const QMimeData& data);

}  // namespace lum
