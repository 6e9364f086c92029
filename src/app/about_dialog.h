#pragma once
// The About box: the program's icon, name and version, when and which build it is.

#include <QDialog>

namespace lum {

class CAboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);

    static QString VersionLine();
    static QString BuildLine();
};

}  // namespace lum
