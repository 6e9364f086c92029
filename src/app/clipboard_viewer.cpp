/*
 * Mirrors the clipboard's text in a read-only editor: the clipboard's change signal runs Refresh,
 * and the constructor calls it once itself because the signal reports only later changes.
 */
#include "app/clipboard_viewer.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lum {

// Qt::Window keeps this a window of its own although it has a parent.
CClipboardViewer::CClipboardViewer(QWidget* parent) : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this)) {
    setObjectName("clipboardViewer");
    setWindowTitle("Clipboard");
    m_text->setObjectName("clipboardText");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(480, 320);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CClipboardViewer::Refresh);
    Refresh();
}

QString CClipboardViewer::ShownText() const { return m_text->toPlainText(); }

// Without text on the clipboard, text() is empty and the view is cleared.
void CClipboardViewer::Refresh() { m_text->setPlainText(QGuiApplication::clipboard()->text()); }

}  // namespace lum
