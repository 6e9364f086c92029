#include "view/text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lum {
namespace {

class CSystemClipboard final : public ITextClipboard {
public:
    bool Open() override { return QGuiApplication::clipboard() != nullptr; }
    void Close() override {}
    bool HasText() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && data->hasText();
    }
    std::optional<QString> Text() const override {
        if (!HasText())
            return std::nullopt;
        return QGuiApplication::clipboard()->text();
    }
    void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

CSystemClipboard g_systemClipboard;
ITextClipboard* g_clipboard = nullptr;

}  // namespace

ITextClipboard& TextClipboard() { return g_clipboard != nullptr ? *g_clipboard : g_systemClipboard; }

ITextClipboard* SetTextClipboard(ITextClipboard* clipboard) {
    ITextClipboard* previous = g_clipboard;
    g_clipboard = clipboard;
    return previous;
}

}  // namespace lum
