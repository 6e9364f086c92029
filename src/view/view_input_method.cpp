// What the view tells input methods and the X11 primary selection. An input method asks
// where the caret stands (so that its candidate window opens there) and which text
// surrounds it; its pre-edit text shows at the caret until it is committed, and the commit
// is typed like keys. The primary selection offers the view's selection as it is whenever
// another program asks, and a middle click pastes the primary selection at the point.

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "display/code_page_qt.h"
#include "text/clip_bytes.h"
#include "view/clip_data.h"
#include "view/clipboard_commands.h"
#include "view/column_commands.h"
#include "view/editing_commands.h"
#include "view/lum_view.h"

namespace lum {
namespace {

constexpr const char* kPlainText = "text/plain";

// The text an input method is told surrounds the caret: its line, but no more than this
// many bytes on either side, so that a line of megabytes is not copied for every question.
constexpr TextPos kSurroundingBytes = 4096;

TextPos SurroundingStart(const TextBuffer& text, TextPos caret) {
    const TextPos from = std::max(caret - kSurroundingBytes, 0);
    const TextPos lineFeed = text.FindBackward(from, caret, '\n');
    return lineFeed >= 0 ? lineFeed + 1 : text.CharStartOf(from);
}

TextPos SurroundingEnd(const TextBuffer& text, TextPos caret) {
    const TextPos to = std::min(caret + kSurroundingBytes, text.Length());
    const TextPos lineFeed = text.FindForward(caret, to, '\n');
    return lineFeed >= 0 ? lineFeed : text.CharStartOf(to);
}

// The selection of a view, read when another program asks for it: a selection of any size
// costs nothing until then. Beside the text it offers the exact bytes, as a copy does.
class CPrimarySelectionData final : public QMimeData {
public:
    explicit CPrimarySelectionData(CLumView& view) : m_view(&view) {}
    QStringList formats() const override { return {kPlainText, kClipBytesMimeType}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (m_view.isNull())
            return {};
        if (type == kPlainText)
            return m_view->SelectedText();
        if (type == kClipBytesMimeType)
            return m_view->SelectedClipBytes();
        return {};
    }

private:
    QPointer<CLumView> m_view;
};

QPointer<CLumView>& PrimaryOwner() {
    static QPointer<CLumView> owner;
    return owner;
}

}  // namespace

QString CLumView::SelectedText() const {
    if (!HasSelection())
        return {};
    const std::optional<std::string> block = SelectionBytes(*this);
    return block ? ClipText(TextCodePage(), *block) : QString();
}

QByteArray CLumView::SelectedClipBytes() const {
    if (!HasSelection())
        return {};
    const std::optional<std::string> block = SelectionBytes(*this);
    return block ? ClipBytesData(TextCodePage(), *block) : QByteArray();
}

void CLumView::ClaimPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!HasSelection() || !clipboard->supportsSelection())
        return;
    // The data reads the selection when asked, so a view that holds the primary selection
    // already needs to do nothing when its selection changes.
    if (PrimaryOwner() == this && clipboard->ownsSelection())
        return;
    PrimaryOwner() = this;
    clipboard->setMimeData(new CPrimarySelectionData(*this), QClipboard::Selection);
}

void CLumView::PastePrimarySelection(const QPoint& point) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_doc.IsReadOnly() || !clipboard->supportsSelection())
        return;
    // Read before the click moves the caret: the selection may be this view's own.
    const QMimeData* offered = clipboard->mimeData(QClipboard::Selection);
    if (offered == nullptr)
        return;
    // Each read of an X selection asks its owner again: the text is read once.
    const QString text = offered->text();
    const std::optional<std::string> bytes = PastedBytes(text, offered->data(kClipBytesMimeType), TextCodePage());
    CaretWatch watch(*this);
    OwnEdit edit(*this);
    EndColumnBlock(*this);
    MoveCaretToPoint(point, Qt::NoModifier);
    m_selStart = m_selEnd = kNoPos;
    if (!text.isEmpty())
        InsertPasted(*this, bytes);
}

void CLumView::OnInputMethod(QInputMethodEvent& event) {
    const bool hadPreedit = !m_preedit.isEmpty();
    m_preedit = event.preeditString();
    if (!event.commitString().isEmpty()) {
        CaretWatch watch(*this);
        OwnEdit edit(*this);
        TypeText(*this, event.commitString());
    }
    if (hadPreedit || !m_preedit.isEmpty())
        RepaintCaretRow(0);
    event.accept();
}

QVariant CLumView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return !m_doc.IsReadOnly();
    case Qt::ImFont: return m_font;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const QRect caret(m_caretX, m_caretY, std::max(1, CharWidth() / 4), LineHeight());
        return QRect(viewport()->mapTo(this, caret.topLeft()), caret.size());
    }
    case Qt::ImSurroundingText: {
        const TextPos start = SurroundingStart(Text(), m_caretPos);
        return ShownText(TextCodePage(), Text().GetText(start, SurroundingEnd(Text(), m_caretPos)));
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        const TextPos start = SurroundingStart(Text(), m_caretPos);
        return static_cast<int>(ShownText(TextCodePage(), Text().GetText(start, m_caretPos)).size());
    }
    case Qt::ImCurrentSelection: return SelectedText();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void CLumView::PaintPreedit(QPainter& painter) const {
    if (m_preedit.isEmpty())
        return;
    const QFontMetrics metrics(m_font);
    const QRect box(m_caretX, m_caretY, metrics.horizontalAdvance(m_preedit) + 1, LineHeight());
    painter.fillRect(box, palette().base());
    QFont underlined = m_font;
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(palette().text().color());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
}

}  // namespace lum
