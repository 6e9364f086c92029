#pragma once
// The "Reformat" dialog: the new line length (10 to 32000) and whether the existing line
// breaks stay. It starts from 0 and a cleared box every time; a length outside the range,
// or no number at all, is reported and the dialog stays open.

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace lum {

struct ReformatChoice {
    std::int32_t lineLength = 0;
    bool keepBreaks = false;
};

class CReformatDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr long kMinLength = 10;
    static constexpr long kMaxLength = 32000;

    explicit CReformatDialog(QWidget* parent = nullptr);
    const ReformatChoice& Choice() const { return m_choice; }

    void accept() override;

    // The length and box chosen, or nothing on Cancel.
    static std::optional<ReformatChoice> Ask(QWidget* parent);

private:
    QLineEdit* m_field;
    QCheckBox* m_keep;
    ReformatChoice m_choice;
};

}  // namespace lum
