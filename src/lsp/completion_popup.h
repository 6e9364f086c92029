#pragma once
// The completion list of a view: asked of the server at Ctrl+Space and after ".", "->"
// and "::", shown under the caret without taking the focus, filtered by the letters typed
// since, accepted with Return or Tab as one undo step (snippets as plain text), closed
// with Escape, a click, or a caret that leaves the word. An answer that comes after the
// person moved on is dropped, and a new question cancels the one before.

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include "text/text_pos.h"

class QKeyEvent;
class QListWidget;

namespace lum {

class CLspClient;
class CLspServer;
class CLumDoc;
class CLumView;

class CCompletionPopup final : public QObject {
    Q_OBJECT

public:
    explicit CCompletionPopup(CLspClient& client);
    ~CCompletionPopup() override;

    // Asks the server for the names that may stand at the view's caret.
    void Request(CLumView& view);
    // Shows a server's answer for the view's caret as if it had just come (what an answer
    // costs to show is measured through this).
    void ShowAnswer(CLumView& view, const QJsonValue& result);
    // A key for view, before the view has it: true when the list took it.
    bool FilterKey(CLumView& view, QKeyEvent& key);
    void Close();
    // doc closes: a list on one of its views goes.
    void Forget(const CLumDoc& doc);

    bool IsShown() const;
    // The labels the list shows now, in order.
    QStringList ShownLabels() const;
    // Selects the row of the label (for the keyboard's or a test's choice); false without it.
    bool Select(const QString& label);
    // Puts the selected name in.
    void Accept();

Q_SIGNALS:
    // The list was brought up to an answer of the server (shown, or closed for no names).
    void answered();

private:
    struct Item {
        QString label;
        QString filter;
        std::string insert;            // UTF-8
        TextPos replaceFrom = kNoPos;  // where the server's edit starts, if before the word
        QString sortKey;
    };

    void OnAnswer(const QJsonValue& result);
    void AfterKey();
    void Refilter();
    void Place();
    bool TriggersAtCaret(const CLumView& view) const;

    CLspClient& m_client;
    QPointer<CLumView> m_view;
    QPointer<QListWidget> m_list;
    std::vector<Item> m_items;
    std::vector<std::size_t> m_shown;  // indexes of m_items the list shows
    TextPos m_start = 0;               // where the word being completed starts
    TextPos m_askedAt = 0;             // the caret when asked
    int m_request = 0;
    QPointer<CLspServer> m_server;
};

}  // namespace lum
