#pragma once
// The clipboard viewer: a window showing the clipboard's text, read-only, that follows every
// change of the clipboard.

#include <QWidget>

class QPlainTextEdit;

namespace lum {

class CClipboardViewer final : public QWidget {
    Q_OBJECT

public:
    explicit CClipboardViewer(QWidget* parent = nullptr);

    QString ShownText() const;

private:
    void Refresh();

    QPlainTextEdit* m_text;
};

}  // namespace lum
