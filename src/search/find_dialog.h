#pragma once
// The modeless Find and Replace dialogs. One of them at most is open in the whole program
// (g_pFindDialog); it tells its owner, the view that had the focus last, when the user
// asks for the next match, a replacement, all replacements, or closes it.

#include <QDialog>
#include <QPointer>
#include <string>

#include "display/code_page.h"
#include "search/document_search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lum {

class CFindDialog;
class CSearchBox;

enum class FindNotice { FindNext, Replace, ReplaceAll, Closing };

class IFindDialogOwner {
public:
    virtual ~IFindDialogOwner() = default;
    virtual void OnFindDialogNotice(CFindDialog& dialog, FindNotice notice) = 0;
};

class CFindDialog final : public QDialog {
    Q_OBJECT

public:
    // The Replace form when replace is set. Texts are shown and read in the given set.
    CFindDialog(bool replace, CodePage codePage, QWidget* parent = nullptr);

    void SetOwner(IFindDialogOwner* owner) { m_owner = owner; }
    IFindDialogOwner* Owner() const { return m_owner; }

    void SetFindWhat(const std::string& text);
    std::string FindWhat() const;
    // Empty on the Find form.
    std::string ReplaceWith() const;
    // The Replace form has no direction buttons and always searches down.
    SearchOptions Options() const;

    // The same as the user's click on "&Find Next".
    void PressFindNext();

    // Follows the "Regular Expression" box on every click.
    bool m_bRegex = false;

    // Closes and deletes the open dialog now.
    static void CloseOpen();
    // Closes the open dialog and deletes it once the event loop is back, for use from
    // within one of its own notices.
    static void DismissOpen();

public Q_SLOTS:
    void reject() override;

private:
    void Notify(FindNotice notice);
    void EnableButtons();
    QString Shown(const std::string& bytes) const;
    std::string Bytes(const QString& text) const;

    CodePage m_codePage;
    IFindDialogOwner* m_owner = nullptr;
    QLineEdit* m_findWhat = nullptr;
    QLineEdit* m_replaceWith = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_regexBox = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

// The open dialog, or null.
extern CFindDialog* g_pFindDialog;

// The toolbar's search box, which the main window hands over when it makes it; null
// while there is none.
void SetSearchBox(CSearchBox* box);
CSearchBox* TheSearchBox();

}  // namespace lum
