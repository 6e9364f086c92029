/*
 * Builds and runs the modal tips dialog and hooks it into start-up. The start-up hook looks up the
 * running program and calls ShowTipsOfTheDay(), which keeps the dialog on the stack until exec()
 * returns. Each tip comes through ReadNextTip(), which moves the stored place on, so the profile
 * and not the dialog remembers what comes next.
 */
#include "frame/tips_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "display/code_page_qt.h"
#include "frame/tips.h"
#include "platform/program_folders.h"
#include "services/app_hooks.h"
#include "services/app_services.h"

namespace lum {
namespace {

constexpr int kIconSize = 32;
constexpr int kTipLines = 6;

QIcon TipIcon() {
    return QIcon::fromTheme("dialog-information",
                            QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

}  // namespace

CTipsDialog::CTipsDialog(Profile& profile, std::string tipFile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_tipFile(std::move(tipFile)) {
    setObjectName("tipsDialog");
    setWindowTitle("Tips and Tricks");

    auto* icon = new QLabel(this);
    icon->setObjectName("tipIcon");
    icon->setPixmap(TipIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel("Did you know that...", this);
    m_tip = new QPlainTextEdit(this);
    m_tip->setObjectName("tipText");
    m_tip->setReadOnly(true);
    // A minimum, not a fixed size: a line spacing of 15 gives 15 * 6 = 90 pixels.
    m_tip->setMinimumHeight(m_tip->fontMetrics().lineSpacing() * kTipLines);
    m_showAtStartup = new QCheckBox("&Show tips at each startup of TALO EDIT", this);
    m_showAtStartup->setObjectName("showAtStartup");
    m_showAtStartup->setChecked(true);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* next = new QPushButton("&Next tip", this);
    next->setObjectName("nextTip");
    // Otherwise this button would become the default while it has the focus, and Enter would no
    // longer mean OK.
    next->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CTipsDialog::accept);
    connect(next, &QPushButton::clicked, this, &CTipsDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(m_tip);
    text->addWidget(m_showAtStartup);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(next);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(text, 1);
    layout->addLayout(buttons);

    // Needs m_tip, so it comes after the widgets are made.
    ShowNextTip();
    // An empty tip at the end of the file: the next read starts again at the top.
    if (TipText().isEmpty())
        ShowNextTip();
    ok->setFocus();
}

QString CTipsDialog::TipText() const { return m_tip->toPlainText(); }

void CTipsDialog::ShowNextTip() {
    std::string tip;
    if (!ReadNextTip(m_tipFile, m_profile, tip))
        return;
    m_tip->setPlainText(ShownText(CodePage::Ansi, tip));
}

void CTipsDialog::accept() {
    // A checked box writes nothing, so accepting can switch the tips off but not on again.
    if (!m_showAtStartup->isChecked())
        DisableTipsAtStartup(m_profile);
    QDialog::accept();
}

// QDialog::reject() is deliberately not called: it would end exec(). Only accept() passes on to
// the base class.
void CTipsDialog::reject() { ShowNextTip(); }

void ShowTipsOfTheDay(IAppServices& app) {
    if (app.PrintsAndEnds())
        return;  // nobody is there to read them
    CTipsDialog dialog(app.AppProfile(), TipFilePath(DataFolder()), app.MainWindow());
    dialog.exec();
}

void InstallTipsOfTheDay(IAppServices&) {
    if (g_appHooks.showTips)
        return;
    // The program is looked up when the hook runs, so no reference to the installer's argument is
    // kept.
    g_appHooks.showTips = [] {
        if (IAppServices* app = AppServices())
            ShowTipsOfTheDay(*app);
    };
}

}  // namespace lum
