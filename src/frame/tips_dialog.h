#pragma once
// The "Tips and Tricks" dialog of start-up: one tip of the tip file at a time, the next
// one on "Next tip", and the box that switches the dialog off for later starts.

#include <QDialog>

#include <string>

class QCheckBox;
class QPlainTextEdit;

namespace lum {

class IAppServices;
class Profile;

class CTipsDialog final : public QDialog {
    Q_OBJECT

public:
    // Reads the first tip at once; profile keeps the place in the tip file.
    CTipsDialog(Profile& profile, std::string tipFile, QWidget* parent = nullptr);

    QString TipText() const;
    // Shows the next tip; the text stays when the tip file cannot be read.
    void ShowNextTip();

    // OK: a cleared box switches the tips off for later starts.
    void accept() override;
    // "Next tip", Escape and the window's close button all show the next tip; the dialog
    // stays open.
    void reject() override;

private:
    Profile& m_profile;
    std::string m_tipFile;
    QPlainTextEdit* m_tip = nullptr;
    QCheckBox* m_showAtStartup = nullptr;
};

// Runs the dialog for the running program (the hook of start-up), except when the start
// only prints and ends.
void ShowTipsOfTheDay(IAppServices& app);

// Attaches the dialog to start-up. A tips hook set already (by a test) is kept.
void InstallTipsOfTheDay(IAppServices& app);

}  // namespace lum
