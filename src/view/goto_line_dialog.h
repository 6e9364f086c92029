#pragma once
// The "Goto line" dialog: one field for a line number from 1 to 2000000. A value outside
// that range, or no number at all, is reported and the dialog stays open.

#include <QDialog>
#include <optional>

class QLineEdit;

namespace lum {

class CGotoLineDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr long kMinLine = 1;
    static constexpr long kMaxLine = 2000000;

    CGotoLineDialog(long line, QWidget* parent = nullptr);
    long Line() const { return m_line; }

    void accept() override;

    // Shows the dialog preset to line; the line entered, or nothing on Cancel.
    static std::optional<long> Ask(long line, QWidget* parent);

private:
    QLineEdit* m_field;
    long m_line;
};

}  // namespace lum
