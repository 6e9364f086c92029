/*
 * Gathers access key faults from the widgets of a dialog or the items of a menu, taking a 0 from
 * AccessKey as no letter. A Keys object holds the letters of one dialog or one menu and collects
 * the faults. The dialog check goes through buttons, labels, group boxes and tabs first; labels
 * and group boxes also note the controls their letters lead to, so that the last pass can report
 * the fields left over. The menu check calls itself for submenus.
 */
#include "support/access_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <map>
#include <set>

#include "resources/command_table.h"

namespace lum {
namespace {

std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

char KeyOf(const QString& text) { return AccessKey(text.toStdString()); }

// Enter and Escape press these; the platform's dialogs give them no letter either.
bool IsDefaultOrCancel(const QAbstractButton& button) {
    // Without the ampersand "&Close" matches "Close"; the whole text is compared, so "Close All"
    // still needs a letter.
    const QString plain = QString(button.text()).remove('&');
    return plain == "OK" || plain == "Cancel" || plain == "Close";
}

// A control that takes input; read-only texts only show something and need no letter.
bool IsField(const QWidget& widget) {
    if (!(widget.focusPolicy() & Qt::TabFocus))
        return false;
    // Read-only editors must be turned away before the type tests below, which would accept them.
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && edit->isReadOnly())
        return false;
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget); edit && edit->isReadOnly())
        return false;
    if (auto* edit = qobject_cast<const QTextEdit*>(&widget); edit && edit->isReadOnly())
        return false;
    // The line edit inside a combo or spin box is reached through its owner.
    if (qobject_cast<const QLineEdit*>(&widget))
        return !qobject_cast<QComboBox*>(widget.parentWidget()) &&
               !qobject_cast<QAbstractSpinBox*>(widget.parentWidget());
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget);
}

// The list of a file dialog goes without a letter of its own: it belongs to the name field
// before it, whose letter leads there and one Tab on.
bool IsListUnderItsField(const QWidget& widget, const std::set<const QWidget*>& reached) {
    if (!qobject_cast<const QAbstractItemView*>(&widget))
        return false;
    // Only the widget directly before it in the focus chain counts, and reached must be complete
    // before this is asked.
    const QWidget* before = widget.previousInFocusChain();
    return qobject_cast<const QLineEdit*>(before) && reached.contains(before);
}

// A group box's letter takes the focus to its first control that accepts it.
QWidget* FirstFocusable(const QGroupBox& box) {
    for (QWidget* child : box.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show along with the box, so the dialog need not
        // be on screen.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(&box))
            return child;
    }
    return nullptr;
}

class Keys {
public:
    void Add(char key, const QString& text) {
        if (key == 0)
            return;
        // emplace keeps the first owner, so three texts with one letter give two faults, both
        // naming the first.
        auto [it, fresh] = m_owner.emplace(key, text);
        if (!fresh)
            m_faults.push_back(Quoted(it->second) + " and " + Quoted(text) + " share the letter " +
                               std::string(1, key));
    }
    void Missing(const QString& what) { m_faults.push_back(Quoted(what) + " has no access key"); }
    // Moves the list out, so call it once, after the last Add or Missing.
    std::vector<std::string> Faults() { return std::move(m_faults); }

private:
    std::map<char, QString> m_owner;
    std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> DialogAccessKeyFaults(const QWidget& dialog) {
    Keys keys;
    std::set<const QWidget*> reached;
    auto shown = [&dialog](const QWidget* w) { return w->isVisibleTo(&dialog); };

    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!shown(button) || button->text().isEmpty())
            continue;
        // OK, Cancel and Close may lack a letter, but one they do have is still checked for
        // clashes.
        if (KeyOf(button->text()) == 0 && !IsDefaultOrCancel(*button))
            keys.Missing(button->text());
        keys.Add(KeyOf(button->text()), button->text());
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!shown(label) || KeyOf(label->text()) == 0)
            continue;
        if (!label->buddy()) {
            // This letter is not added, so it cannot also be reported as shared.
            keys.Missing(label->text() + " (a letter without a control to go to)");
            continue;
        }
        keys.Add(KeyOf(label->text()), label->text());
        reached.insert(label->buddy());
    }
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (!shown(box) || KeyOf(box->title()) == 0)
            continue;
        keys.Add(KeyOf(box->title()), box->title());
        // A box without a focusable control puts a null pointer here, which matches no field.
        reached.insert(FirstFocusable(*box));
    }
    for (const QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
        if (!shown(tabs))
            continue;
        // Tabs without a letter go unreported, since Add ignores 0.
        for (int i = 0; i < tabs->count(); ++i)
            keys.Add(KeyOf(tabs->tabText(i)), tabs->tabText(i));
    }
    for (const QWidget* field : dialog.findChildren<QWidget*>()) {
        if (shown(field) && IsField(*field) && !reached.contains(field) && !IsListUnderItsField(*field, reached))
            keys.Missing(QString("the %1 %2").arg(field->metaObject()->className(), field->objectName()));
    }
    return keys.Faults();
}

// Each call has its own Keys, so an item may share a letter with one in its submenu. The faults of
// submenus come before the menu's own.
std::vector<std::string> MenuAccessKeyFaults(const QMenu& menu) {
    Keys keys;
    std::vector<std::string> faults;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        // A disabled item's letter, if it has one, still counts for clashes.
        if (KeyOf(action->text()) == 0 && action->isEnabled())
            keys.Missing(action->text());
        keys.Add(KeyOf(action->text()), action->text());
        if (action->menu()) {
            for (std::string& fault : MenuAccessKeyFaults(*action->menu()))
                faults.push_back(std::move(fault));
        }
    }
    for (std::string& fault : keys.Faults())
        faults.push_back(std::move(fault));
    return faults;
}

}  // namespace lum
