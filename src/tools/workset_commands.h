#pragma once
// The Workset menu: choosing, making and editing the current workset, and opening its
// files from a small list window. The current workset is g_appSettings.m_lastWorkset.

#include <QListWidget>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

#include "services/command_target.h"

class QMouseEvent;

namespace lum {

class IAppServices;

// The list of a workset's files. A click on an entry opens it; the transient form closes
// at any click, inside or outside, the permanent form stays until the user closes it.
class CWorksetList final : public QListWidget {
    Q_OBJECT

public:
    CWorksetList(IAppServices& app, const std::string& worksetPath, const std::vector<std::string>& entries,
                 bool permanent, QWidget* owner);

    bool IsPermanent() const { return m_permanent; }
    // The height of the window's list: one row per entry, or eight rows when that would
    // be more than 200 pixels.
    static int ListHeight(int entryCount, int rowHeight);

protected:
    // Clicks on the list's rows arrive here, through its viewport.
    void mousePressEvent(QMouseEvent* event) override;
    // A popup sees the clicks outside it itself, and a list would ignore them.
    bool event(QEvent* event) override;

private:
    void FitToEntries();

    IAppServices& m_app;
    bool m_permanent;
};

class CWorksetCommands final : public QObject, public ICommandTarget {
    Q_OBJECT

public:
    explicit CWorksetCommands(IAppServices& app);

    // "&Open...": the chosen file becomes the current workset; nothing is read yet.
    void OpenWorkset();
    // "&Load from workset": the list window of the current workset's files.
    void LoadFromWorkset();
    // The Edit Workset dialog for the workset at path, or for a new one when path is empty.
    void EditWorkset(const std::string& path);
    CWorksetList* ListWindow() const { return m_list.data(); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    IAppServices& m_app;
    QPointer<CWorksetList> m_list;
};

CWorksetCommands* WorksetCommandsOf(IAppServices& app);

// Adds the Workset commands to app. Safe to call again for the same application.
void InstallWorksets(IAppServices& app);

}  // namespace lum
