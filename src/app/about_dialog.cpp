/*
 * Lays out the About box in its constructor, an icon beside two lines of text above an OK button,
 * and takes both texts from static functions that can be called without a dialog.
 */
#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "app/command_icons.h"

#ifndef LUM_VERSION
// Stands in when the build defines no version; BuildLine then ends in "build 0".
#define LUM_VERSION "0"
#endif

namespace lum {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("aboutBox");
    setWindowTitle("About TALO EDIT");
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* version = new QLabel(VersionLine(), this);
    version->setObjectName("version");
    auto* build = new QLabel(BuildLine(), this);
    build->setObjectName("build");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(build, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

QString CAboutDialog::VersionLine() { return "TALO EDIT Version 2.0"; }

// __DATE__ is the day this file was compiled, so a build that does not recompile it keeps the
// older date.
QString CAboutDialog::BuildLine() { return QString("Built %1, build %2").arg(__DATE__, LUM_VERSION); }

}  // namespace lum
