/*
 * Passes the view's clipboard calls on to Qt's clipboard unless another object has been installed.
 * A write puts the text, the bytes and the block mark into one QMimeData, and each read asks Qt
 * for the current data again, keeping no copy.
 */
#include "view/text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "text/clip_bytes.h"
#include "view/clip_data.h"

namespace lum {
namespace {

class SystemClipboard final : public ITextClipboard {
public:
    // The other methods use the clipboard pointer unchecked, so they rely on this having returned
    // true.
    bool Open() override { return QGuiApplication::clipboard() != nullptr; }
    void Close() override {}
    bool HasText() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && data->hasText();
    }
    std::optional<QString> Text() const override {
        // Keeps a clipboard without text apart from one whose text is empty.
        if (!HasText())
            return std::nullopt;
        return QGuiApplication::clipboard()->text();
    }
    QByteArray OwnBytes() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr ? data->data(kClipBytesMimeType) : QByteArray();
    }
    bool HoldsColumnBlock() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && IsColumnBlock(*data);
    }
    void SetText(const QString& text, const QByteArray& ownBytes, bool columnBlock) override {
        auto* data = new QMimeData;
        data->setText(text);
        if (!ownBytes.isEmpty())
            data->setData(kClipBytesMimeType, ownBytes);
        if (columnBlock)
            MarkColumnBlock(*data);
        // The clipboard takes ownership of data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

SystemClipboard g_systemClipboard;
ITextClipboard* g_clipboard = nullptr;

}  // namespace

// Chosen at each call: a reference kept from before a switch still names the earlier clipboard.
ITextClipboard& TextClipboard() { return g_clipboard != nullptr ? *g_clipboard : g_systemClipboard; }

ITextClipboard* SetTextClipboard(ITextClipboard* clipboard) {
    ITextClipboard* previous = g_clipboard;
    g_clipboard = clipboard;
    return previous;
}

}  // namespace lum
