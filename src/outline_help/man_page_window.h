#pragma once
// The program's window for manual pages: a page formatted by the system on a worker thread
// and shown read-only in the editor's font, with the formatter's bold and underline, every
// "name(N)" reference a link to that page, a search within the page (F3 and Ctrl+F3 find
// the next match of "Find:", Shift+F3 the one before) and Back/Forward through the pages
// shown. There is one such window; each lookup adds its page to the window's history.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace lum {

struct ManPageText;

class CManPageWindow final : public QWidget {
    Q_OBJECT
public:
    CManPageWindow(const QFont& font, QWidget* owner);

    // Shows the page file (as man -w names it) after the current one; pages further on
    // are dropped from the history, as a browser does.
    void ShowPage(const std::string& path);
    // Follows a reference "open(2)": shows that page, or says there is none.
    bool OpenReference(const std::string& link);
    void Back();
    void Forward();
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current + 1 < m_history.size(); }
    // The page file shown or being formatted; empty before the first.
    std::string CurrentPath() const;
    bool IsFormatting() const { return m_formatting; }
    // The next (or previous) match of the "Find:" text (letter case aside) after (before)
    // the selection in the page; it wraps around. False when there is none. An empty
    // "Find:" takes the text selected in the page.
    bool FindNext(bool backward = false);

    QTextBrowser* Page() const { return m_page; }
    QLineEdit* FindField() const { return m_find; }
    // The width in characters the page is formatted for.
    int Columns() const;

Q_SIGNALS:
    // The page asked for last is shown (or its failure is).
    void PageShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormatCurrent();
    void OnFormatted(unsigned generation, const std::string& path, const std::string& failure, const ManPageText& text);
    void ShowText(const ManPageText& text);
    void UpdateButtons();

    QFont m_font;
    QTextBrowser* m_page = nullptr;
    QLineEdit* m_find = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_reformatTimer;
    std::vector<std::string> m_history;
    std::size_t m_current = 0;
    // Each formatting request counts up; a result for an older one is dropped.
    unsigned m_generation = 0;
    bool m_formatting = false;
    // The width the page shown or being formatted is formatted for.
    int m_requestedColumns = 0;
};

// Shows the page file in the manual page window, creating it (owned by owner, in font)
// when there is none. Returns the window.
CManPageWindow* ShowManPage(const std::string& path, const QFont& font, QWidget* owner);
// The manual page window while it is open.
CManPageWindow* CurrentManPageWindow();

}  // namespace lum
