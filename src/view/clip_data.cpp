/*
 * Turns document bytes into clipboard formats and clipboard contents back into document bytes. On
 * the way in, the packed bytes count only if decoding them again gives exactly the text beside
 * them; otherwise the text itself is encoded. The mark of a column block rests on the same kind of
 * comparison, and nothing is remembered between calls.
 */
#include "view/clip_data.h"

#include <QMimeData>

#include "display/code_page_qt.h"
#include "text/clip_bytes.h"

namespace lum {
namespace {

std::string_view View(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }

}  // namespace

QString ClipText(CodePage page, std::string_view bytes) { return ShownText(page, bytes); }

QByteArray ClipBytesData(CodePage page, std::string_view bytes) {
    const std::string data = PackClipBytes(page, bytes);
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

void OfferClipData(QMimeData& data, CodePage page, std::string_view bytes) {
    data.setText(ClipText(page, bytes));
    data.setData(kClipBytesMimeType, ClipBytesData(page, bytes));
}

std::optional<std::string_view> ExactClipBytes(const QString& text, QByteArrayView clipBytes, CodePage page) {
    const std::optional<std::string_view> own = ClipBytesFor(View(clipBytes), page);
    if (!own || ClipText(page, *own) != text)
        return std::nullopt;
    return own;
}

std::optional<std::string> PastedBytes(const QString& text, QByteArrayView clipBytes, CodePage page) {
    if (const std::optional<std::string_view> own = ExactClipBytes(text, clipBytes, page))
        return std::string(*own);
    // Without a zero character indexOf gives -1, and left(-1) returns the whole string.
    QString typed = text.left(text.indexOf(QChar(0)));
    typed.remove(QChar(u'\r'));
    return ExactDocumentBytes(page, typed);
}

std::optional<std::string> PastedBytes(const QMimeData& data, CodePage page) {
    return PastedBytes(data.text(), data.data(kClipBytesMimeType), page);
}

QByteArray ColumnBlockMark(const QString& text) { return text.toUtf8(); }

bool MarksColumnBlock(const QString& text, QByteArrayView mark) {
    // Empty text has an empty mark, so without the first test a missing mark would match it.
    return !mark.isEmpty() && mark == QByteArrayView(ColumnBlockMark(text));
}

// The mark is made from the text already in data, so the text must be set first.
void MarkColumnBlock(QMimeData& data) { data.setData(kColumnBlockMimeType, ColumnBlockMark(data.text())); }

bool IsColumnBlock(const QMimeData& data) {
    return data.hasText() && MarksColumnBlock(data.text(), data.data(kColumnBlockMimeType));
}

}  // namespace lum
