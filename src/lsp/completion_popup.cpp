/*
 * Offers the language server's completions in a list over the view and puts the chosen one into
 * the document. Request() asks at the caret, OnAnswer() turns the reply into sorted items,
 * Refilter() narrows them to what has been typed since m_start, and Accept() replaces that text.
 * FilterKey() sees keys before the view does and lets AfterKey() run once the view has handled
 * them, to narrow, close or ask again. m_request is 0 when no answer is awaited; m_shown maps list
 * rows to indices in m_items, so both change together with the list.
 */
#include "lsp/completion_popup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

#include "lsp/lsp_client.h"
#include "lsp/snippet_text.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The list shows at most this many names; typing narrows it.
constexpr int kShownNames = 200;
constexpr int kVisibleRows = 10;
constexpr int kInsertTextFormatSnippet = 2;

// The start of the word that ends at pos.
TextPos WordStartBefore(const TextBuffer& text, TextPos pos) {
    // Steps back over word characters: in "foo.ba" with pos 6 the result is 4, just after the
    // point. Without a word before pos, the result is pos itself.
    TextPos start = pos;
    while (start > 0) {
        const TextPos before = text.PrevCharPos(start);
        if (!text.IsWordCharAt(before))
            break;
        start = before;
    }
    return start;
}

}  // namespace

CCompletionPopup::CCompletionPopup(CLspClient& client) : QObject(&client), m_client(client) {}

CCompletionPopup::~CCompletionPopup() { delete m_list; }

bool CCompletionPopup::IsShown() const { return m_list && m_list->isVisible(); }

// Ends a pending request as well as a shown list. m_view is kept, so that AfterKey() can start a
// new request in the same view.
void CCompletionPopup::Close() {
    if (m_request != 0 && m_server)
        m_server->Cancel(m_request);
    m_request = 0;
    if (m_list)
        m_list->hide();
    m_items.clear();
    m_shown.clear();
}

// Drops the view pointer if it shows this document, so that a later key or answer does not reach
// through it.
void CCompletionPopup::Forget(const CLumDoc& doc) {
    if (m_view && &m_view->GetDocument() == &doc) {
        Close();
        m_view = nullptr;
    }
}

void CCompletionPopup::Request(CLumView& view) {
    Close();
    CLspServer* server = m_client.ServerOf(view.GetDocument());
    if (!server)
        return;
    m_view = &view;
    m_server = server;
    m_askedAt = view.CaretPos();
    m_start = WordStartBefore(view.Text(), m_askedAt);
    int id = 0;
    // In the protocol, trigger kind 1 means that completion was invoked, not set off by a trigger
    // character the server registered.
    const QJsonObject params{{"context", QJsonObject{{"triggerKind", 1}}}};
    if (!server->RequestAt(
            "textDocument/completion", view.GetDocument(), m_askedAt, params,
            [this](const QJsonValue& result, const QJsonObject&) {
                // Cleared before the answer is used: the request is over, and Close() must not
                // cancel it any more.
                m_request = 0;
                OnAnswer(result);
            },
            &id))
        return;
    m_request = id;
}

// Takes the same path as Request(), but with an answer already at hand; the word start is worked
// out from the present caret.
void CCompletionPopup::ShowAnswer(CLumView& view, const QJsonValue& result) {
    Close();
    m_view = &view;
    m_server = m_client.ServerOf(view.GetDocument());
    m_askedAt = view.CaretPos();
    m_start = WordStartBefore(view.Text(), m_askedAt);
    OnAnswer(result);
}

void CCompletionPopup::OnAnswer(const QJsonValue& result) {
    if (!m_view || !m_server)
        return;
    const TextBuffer& text = m_view->Text();
    // The present caret, not m_askedAt: typing may have gone on while the server worked, and the
    // filter uses the longer word.
    const TextPos caret = m_view->CaretPos();
    // The caret left the word it was asked for: the answer is of no use.
    if (caret < m_start || text.CountLineBreaks(m_start, caret) > 0) {
        Close();
        Q_EMIT answered();
        return;
    }
    // The protocol allows a bare array or an object with "items"; a null result ends up as an
    // empty array.
    const QJsonArray items = result.isArray() ? result.toArray() : result.toObject().value("items").toArray();
    m_items.clear();
    m_items.reserve(static_cast<std::size_t>(items.size()));
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        Item entry;
        entry.label = item.value("label").toString().trimmed();
        // The filter, sort and insert texts are optional and fall back to the label.
        entry.filter = item.value("filterText").toString(entry.label);
        entry.sortKey = item.value("sortText").toString(entry.label);
        QString insert = item.value("insertText").toString(entry.label);
        // A text edit takes precedence over the insert text. Of its range only the start is used;
        // the end is taken to be the caret at acceptance.
        const QJsonObject edit = item.value("textEdit").toObject();
        if (!edit.isEmpty()) {
            insert = edit.value("newText").toString();
            const QJsonObject start = edit.value("range").toObject().value("start").toObject();
            const TextPos from = m_client.OffsetInDocument(
                m_view->GetDocument(), {start.value("line").toInt(), start.value("character").toInt()});
            // Kept only if it reaches back beyond the word: with m_start 10, a start of 8 makes
            // Accept() replace from 8, while a start of 10 leaves the default.
            if (from >= 0 && from < m_start)
                entry.replaceFrom = from;
        }
        // A missing format counts as 1, plain text. Snippets are reduced to plain text here, so
        // Accept() need not tell them apart.
        entry.insert = item.value("insertTextFormat").toInt(1) == kInsertTextFormatSnippet
                           ? PlainTextOfSnippet(insert.toStdString())
                           : insert.toStdString();
        m_items.push_back(std::move(entry));
    }
    // Stable, so that items with equal sort keys stay in the server's order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.sortKey < b.sortKey; });
    Refilter();
    Q_EMIT answered();
}

void CCompletionPopup::Refilter() {
    if (!m_view)
        return;
    // Directly after a trigger such as '.', this is empty and matches each item.
    const QString typed = QString::fromStdString(m_view->Text().GetText(m_start, m_view->CaretPos()));
    m_shown.clear();
    // With "push", "pop" and "print" as items 0 to 2, typing "pr" leaves m_shown as {2}, so row 0
    // stands for item 2. The limit counts matches, not items looked at.
    for (std::size_t i = 0; i < m_items.size() && static_cast<int>(m_shown.size()) < kShownNames; ++i)
        if (m_items[i].filter.startsWith(typed, Qt::CaseInsensitive))
            m_shown.push_back(i);
    if (m_shown.empty()) {
        if (m_list)
            m_list->hide();
        return;
    }
    // The list is a child of one view's viewport, so it is made anew when completion moves to
    // another view.
    if (!m_list || m_list->parentWidget() != m_view->viewport()) {
        delete m_list;
        m_list = new QListWidget(m_view->viewport());
        m_list->setObjectName("completionList");
        // The focus has to stay in the view, where typing goes on and FilterKey() steers the list.
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setUniformItemSizes(true);
        connect(m_list, &QListWidget::itemClicked, this, [this] { Accept(); });
    }
    m_list->clear();
    QStringList labels;
    for (const std::size_t i : m_shown)
        labels << m_items[i].label;
    m_list->addItems(labels);
    m_list->setCurrentRow(0);
    Place();
    m_list->show();
    m_list->raise();
}

// Under the word being completed, or above it when the window ends below.
void CCompletionPopup::Place() {
    const int lineHeight = m_view->Geometry().LineHeight();
    const int rowHeight = std::max(m_list->sizeHintForRow(0), lineHeight);
    const int width = m_list->sizeHintForColumn(0);
    // At most ten rows high: 14 names of 18 pixels with a frame of 1 give 180 + 2 = 182.
    const int height = rowHeight * std::min(m_list->count(), kVisibleRows) + 2 * m_list->frameWidth();
    const QRect row = m_view->LineSpanRect(m_view->CaretPos(), m_view->CaretPos());
    int y = row.bottom() + 1;
    // Goes above only if it fits there. With a viewport of 600, a row from 482 to 499 and a height
    // of 182, 500 + 182 is too low, so y becomes 300.
    if (y + height > m_view->viewport()->height() && row.top() - height >= 0)
        y = row.top() - height;
    // Aligned with the word's start rather than the caret, so the list does not wander while
    // typing.
    m_list->setGeometry(m_view->XOfPosition(m_start), y, std::min(width + 32, m_view->viewport()->width()), height);
}

bool CCompletionPopup::Select(const QString& label) {
    if (!m_list)
        return false;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == label) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

QStringList CCompletionPopup::ShownLabels() const {
    QStringList labels;
    if (IsShown())
        for (int row = 0; row < m_list->count(); ++row)
            labels << m_list->item(row)->text();
    return labels;
}

void CCompletionPopup::Accept() {
    if (!IsShown() || !m_view || m_list->currentRow() < 0 ||
        static_cast<std::size_t>(m_list->currentRow()) >= m_shown.size())
        return;
    // A copy, because Close() below empties m_items and m_shown.
    const Item item = m_items[m_shown[static_cast<std::size_t>(m_list->currentRow())]];
    CLumView& view = *m_view;
    CLumDoc& doc = view.GetDocument();
    Close();
    if (doc.IsReadOnly())
        return;
    const TextPos from = item.replaceFrom != kNoPos ? item.replaceFrom : m_start;
    const TextPos caret = view.CaretPos();
    // Converted to the document's encoding first, since the caret moves on by the number of bytes
    // and not of characters.
    const std::string bytes = DocumentBytesOf(doc.Encoding(), item.insert);
    {
        UndoStep step(doc);
        // Accepting "bar" for "foo.ba" has from 4 and caret 6: two bytes go, three come in, and
        // the caret ends at 7. With no word typed yet there is nothing to delete.
        if (caret > from)
            doc.DeleteRange(from, caret - from, -1, from);
        if (!bytes.empty())
            doc.InsertVerbatim(from, bytes, -1);
    }
    view.SetCaretAndSelection(from + static_cast<TextPos>(bytes.size()), kNoPos, kNoPos);
}

// Looks at the two bytes before the caret: "a." and "->" and "::" ask for completions, "3." does
// not, and neither does a single ':' or '>'.
bool CCompletionPopup::TriggersAtCaret(const CLumView& view) const {
    const TextPos caret = view.CaretPos();
    if (caret < 1)
        return false;
    const TextBuffer& text = view.Text();
    const unsigned char last = text.CharAt(caret - 1);
    const unsigned char before = caret >= 2 ? text.CharAt(caret - 2) : 0;
    if (last == '.')
        return !(before >= '0' && before <= '9');  // not a number's point
    return (last == '>' && before == '-') || (last == ':' && before == ':');
}

void CCompletionPopup::AfterKey() {
    if (!m_view)
        return;
    // Nothing is open: this key matters only if it completed a trigger.
    if (!IsShown() && m_request == 0) {
        if (TriggersAtCaret(*m_view))
            Request(*m_view);
        return;
    }
    const TextPos caret = m_view->CaretPos();
    const TextBuffer& text = m_view->Text();
    // The caret went before the word, to another line or past a character that ends the word. That
    // character may itself be a trigger, as the '.' in "foo.", and then a new request starts.
    if (caret < m_start || text.CountLineBreaks(m_start, caret) > 0 ||
        (caret > m_start && !text.IsWordCharAt(text.PrevCharPos(caret)))) {
        Close();
        if (TriggersAtCaret(*m_view))
            Request(*m_view);
        return;
    }
    // While an answer is awaited there is nothing to narrow; OnAnswer() filters by the caret it
    // finds.
    if (m_request == 0)
        Refilter();
}

// Returns true when the list used up the key, so that the view must not handle it as well.
bool CCompletionPopup::FilterKey(CLumView& view, QKeyEvent& key) {
    if (IsShown() && m_view == &view && key.modifiers() == Qt::NoModifier) {
        switch (key.key()) {
        case Qt::Key_Escape: Close(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: Accept(); return true;
        // The arrow and page keys stop at the first and last row and do not wrap round.
        case Qt::Key_Up: m_list->setCurrentRow(std::max(0, m_list->currentRow() - 1)); return true;
        case Qt::Key_Down: m_list->setCurrentRow(std::min(m_list->count() - 1, m_list->currentRow() + 1)); return true;
        case Qt::Key_PageUp: m_list->setCurrentRow(std::max(0, m_list->currentRow() - kVisibleRows)); return true;
        case Qt::Key_PageDown:
            m_list->setCurrentRow(std::min(m_list->count() - 1, m_list->currentRow() + kVisibleRows));
            return true;
        default: break;
        }
    }
    // Escape withdraws the pending request but still goes on to the view, as no list was there to
    // close.
    if (key.key() == Qt::Key_Escape && m_request != 0) {
        Close();
        return false;
    }
    // The view types the key first; the list follows what it did.
    if (!key.text().isEmpty() || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Left ||
        key.key() == Qt::Key_Right) {
        // Items and word start belong to the former view, so they are dropped before the new one
        // is noted.
        if (m_view != &view) {
            Close();
            m_view = &view;
        }
        // A zero timer fires once control is back in the event loop, when the text and the caret
        // already reflect the key.
        QTimer::singleShot(0, this, &CCompletionPopup::AfterKey);
    }
    return false;
}

}  // namespace lum
