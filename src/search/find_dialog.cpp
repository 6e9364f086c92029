/*
 * Builds the Find form or the Replace form from one constructor and turns its clicks into notices
 * to the owner. Controls that a form lacks stay null, and the methods that read them test for
 * that. Texts pass through the dialog's code page on the way in and out. Closing hides the dialog
 * first, then leaves the rest to the owner, or without one to DismissOpen; both static closers
 * clear the global pointer before the dialog is deleted.
 */
#include "search/find_dialog.h"

#include "display/code_page_qt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/own_access_keys.h"
#include "search/search_box.h"

namespace lum {

CFindDialog* g_pFindDialog = nullptr;

namespace {

namespace text {
constexpr const char* kFindCaption = "Find";
constexpr const char* kReplaceCaption = "Replace";
// The letter after & is the control's access key. No two controls on the same form share one, so a
// new caption needs a letter its form does not use yet.
constexpr const char* kFindWhat = "Fi&nd What:";
constexpr const char* kReplaceWith = "Re&place With:";
constexpr const char* kWholeWord = "Match &Whole Word Only";
constexpr const char* kMatchCase = "Match &Case";
constexpr const char* kDirection = "Direction";
constexpr const char* kUp = "&Up";
constexpr const char* kDown = "&Down";
constexpr const char* kFindNext = "&Find Next";
constexpr const char* kReplace = "&Replace";
constexpr const char* kReplaceAll = "Replace &All";
constexpr const char* kCancel = "Cancel";
constexpr const char* kRegexOnFind = "Regular E&xpression";
constexpr const char* kRegexOnReplace = "Regular e&xpression";
}  // namespace text

// The static is made at the first call, so the order in which files initialize does not matter.
// The QPointer turns null by itself when the box is destroyed, so TheSearchBox does not hand out a
// dead one.
QPointer<CSearchBox>& SearchBoxLink() {
    static QPointer<CSearchBox> box;
    return box;
}

// A labelled text field on the next row of the grid.
QLineEdit* AddField(QGridLayout* grid, const char* label, const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    auto* caption = new QLabel(label, parent);
    // A label cannot take the focus, so its access key moves to the field instead.
    caption->setBuddy(field);
    // An empty QGridLayout already reports one row. The first field therefore goes to row 0; after
    // it the count is still 1, which puts the second field on row 1.
    const int row = grid->rowCount() == 1 && grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

QPushButton* AddButton(QVBoxLayout* column, const char* label, const char* name, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and one of them would take over
    // as the default button when it got the focus; Find Next is to keep that role.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

}  // namespace

void SetSearchBox(CSearchBox* box) { SearchBoxLink() = box; }

CSearchBox* TheSearchBox() { return SearchBoxLink().data(); }

CFindDialog::CFindDialog(bool replace, CodePage codePage, QWidget* parent) : QDialog(parent), m_codePage(codePage) {
    setWindowFlag(Qt::Tool);
    setModal(false);
    setObjectName(replace ? "replaceDialog" : "findDialog");
    setWindowTitle(replace ? text::kReplaceCaption : text::kFindCaption);

    auto* fields = new QGridLayout;
    m_findWhat = AddField(fields, text::kFindWhat, "findWhat", this);
    if (replace)
        m_replaceWith = AddField(fields, text::kReplaceWith, "replaceWith", this);

    m_wholeWord = new QCheckBox(text::kWholeWord, this);
    m_wholeWord->setObjectName("wholeWord");
    m_matchCase = new QCheckBox(text::kMatchCase, this);
    m_matchCase->setObjectName("matchCase");
    m_regexBox = new QCheckBox(replace ? text::kRegexOnReplace : text::kRegexOnFind, this);
    m_regexBox->setObjectName("regex");
    // Unlike toggled, clicked is not sent for setChecked. Options reads m_bRegex and not the box,
    // so code that ticks the box itself must set the field as well.
    connect(m_regexBox, &QCheckBox::clicked, this, [this](bool on) { m_bRegex = on; });

    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    options->addWidget(m_regexBox);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    if (!replace) {
        auto* direction = new QGroupBox(text::kDirection, this);
        direction->setObjectName("direction");
        m_up = new QRadioButton(text::kUp, direction);
        m_up->setObjectName("up");
        m_down = new QRadioButton(text::kDown, direction);
        m_down->setObjectName("down");
        // Radio buttons with the same parent exclude each other, so one of the two is on from
        // here, and Options needs to ask only this one.
        m_down->setChecked(true);
        auto* row = new QHBoxLayout(direction);
        row->addWidget(m_up);
        row->addWidget(m_down);
        lower->addWidget(direction, 0, Qt::AlignTop);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(lower);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    m_findNext = AddButton(buttons, text::kFindNext, "findNext", this);
    m_findNext->setDefault(true);
    connect(m_findNext, &QPushButton::clicked, this, [this] { Notify(FindNotice::FindNext); });
    if (replace) {
        m_replace = AddButton(buttons, text::kReplace, "replace", this);
        connect(m_replace, &QPushButton::clicked, this, [this] { Notify(FindNotice::Replace); });
        m_replaceAll = AddButton(buttons, text::kReplaceAll, "replaceAll", this);
        connect(m_replaceAll, &QPushButton::clicked, this, [this] { Notify(FindNotice::ReplaceAll); });
    }
    QPushButton* cancel = AddButton(buttons, text::kCancel, "cancel", this);
    connect(cancel, &QPushButton::clicked, this, &CFindDialog::reject);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_findWhat, &QLineEdit::textChanged, this, &CFindDialog::EnableButtons);
    // The field starts empty and has sent no textChanged yet, so the buttons are disabled by hand
    // this first time.
    EnableButtons();
    GiveOwnAccessKeys(*this);
}

QString CFindDialog::Shown(const std::string& bytes) const { return ShownText(m_codePage, bytes); }

std::string CFindDialog::Bytes(const QString& shown) const { return DocumentBytes(m_codePage, shown); }

void CFindDialog::SetFindWhat(const std::string& bytes) {
    // A changed text sends textChanged, which brings the buttons up to date; selecting it all lets
    // the user's typing replace it.
    m_findWhat->setText(Shown(bytes));
    m_findWhat->selectAll();
}

std::string CFindDialog::FindWhat() const { return Bytes(m_findWhat->text()); }

std::string CFindDialog::ReplaceWith() const { return m_replaceWith ? Bytes(m_replaceWith->text()) : std::string(); }

SearchOptions CFindDialog::Options() const {
    SearchOptions options;
    options.regex = m_bRegex;
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    // A null m_down means the Replace form.
    options.down = m_down == nullptr || m_down->isChecked();
    return options;
}

void CFindDialog::PressFindNext() {
    if (m_findNext->isEnabled())
        m_findNext->click();
}

// There is nothing to search for while Find What is empty.
void CFindDialog::EnableButtons() {
    const bool any = !m_findWhat->text().isEmpty();
    // On the Find form the last two are null.
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll})
        if (button)
            button->setEnabled(any);
}

void CFindDialog::Notify(FindNotice notice) {
    // The owner may dismiss the dialog while it handles the notice, so nothing here touches the
    // dialog afterwards.
    if (m_owner)
        m_owner->OnFindDialogNotice(*this, notice);
}

// Cancel, Esc and the window's close button all end up here. QDialog's own reject is not called,
// so its rejected and finished signals are not sent.
void CFindDialog::reject() {
    hide();
    if (m_owner)
        Notify(FindNotice::Closing);
    else if (g_pFindDialog == this)
        DismissOpen();
}

void CFindDialog::CloseOpen() {
    CFindDialog* dialog = g_pFindDialog;
    g_pFindDialog = nullptr;
    // Dropping the owner first means that nothing happening during the destruction can reach it
    // with a notice.
    if (dialog)
        dialog->SetOwner(nullptr);
    delete dialog;
}

void CFindDialog::DismissOpen() {
    CFindDialog* dialog = g_pFindDialog;
    g_pFindDialog = nullptr;
    if (dialog) {
        dialog->hide();
        dialog->SetOwner(nullptr);
        // The click that led here may still be running in one of the dialog's buttons, so the
        // object must outlive this call. The global pointer is null already, and a new dialog can
        // take its place before this one is deleted.
        dialog->deleteLater();
    }
}

}  // namespace lum
