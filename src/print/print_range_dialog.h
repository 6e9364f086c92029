#pragma once
// The pages to print when a PDF file stands in for a missing printer: the choice Qt's print
// dialog offers beside a printer, of every page, a range of pages, or the selection (chosen
// at first when there is one).

#include <QDialog>

class QPrinter;
class QRadioButton;
class QSpinBox;

namespace lum {

inline constexpr const char* kPrintRangeTitle = "Print Range";
inline constexpr const char* kPrintAllPages = "&All";
inline constexpr const char* kPrintPagesFrom = "Pa&ges from";
inline constexpr const char* kPrintPagesTo = "to";
inline constexpr const char* kPrintSelection = "&Selection";

class CPrintRangeDialog final : public QDialog {
    Q_OBJECT

public:
    CPrintRangeDialog(bool hasSelection, QWidget* parent = nullptr);

    // Puts the choice on printer: its print range and, for a range, the first and last page.
    void ApplyTo(QPrinter& printer) const;

    // Asks; false on Cancel, else the choice is on printer.
    static bool Choose(QPrinter& printer, bool hasSelection, QWidget* parent);

private:
    QRadioButton* m_all;
    QRadioButton* m_pages;
    QRadioButton* m_selection;
    QSpinBox* m_from;
    QSpinBox* m_to;
};

}  // namespace lum
