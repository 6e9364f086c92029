#pragma once
// The clipboard as the view uses it: opened and closed around each command, holding
// Unicode text and, beside it, the program's own exact bytes (text/clip_bytes.h) and the
// mark of a rectangular block (view/clip_data.h). The
// system clipboard stands behind it; tests put in one that can be busy.

#include <QByteArray>
#include <QString>
#include <optional>

namespace lum {

class ITextClipboard {
public:
    virtual ~ITextClipboard() = default;
    // False while another program holds the clipboard.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool HasText() const = 0;
    virtual std::optional<QString> Text() const = 0;
    // The data of the program's own format beside the text; empty when there is none.
    virtual QByteArray OwnBytes() const = 0;
    // Whether the text is a rectangular block of this program's, its rows one a line.
    virtual bool HoldsColumnBlock() const = 0;
    // Replaces the clipboard's content; ownBytes empty offers the text alone. columnBlock
    // marks it as a rectangular block for this program; other programs see the text.
    virtual void SetText(const QString& text, const QByteArray& ownBytes, bool columnBlock) = 0;
};

// The clipboard in force: the system's unless one was installed.
ITextClipboard& TextClipboard();
// Installs clipboard (not owned) and returns the previous one; nullptr restores the system's.
ITextClipboard* SetTextClipboard(ITextClipboard* clipboard);

}  // namespace lum
