#pragma once
// A document window: an MDI child holding a splitter of one or two editing views of the same
// document, one above the other. The user splits with the small handle above the vertical
// scroll bar or the Window menu's Split, and joins by dragging the divider to an edge;
// F6 and Shift+F6 move the focus between the panes.

#include <QMdiSubWindow>
#include <QPointer>

#include <vector>

#include "services/command_target.h"

class QSplitter;

namespace lum {

class CDocManager;
class CLumDoc;
class CLumView;
class ICommandRouter;

class CLumFrame final : public QMdiSubWindow, public ICommandTarget {
    Q_OBJECT

public:
    // Each pane is at least this many pixels each way.
    static constexpr int kMinPaneSize = 10;

    CLumFrame(CLumDoc& doc, CDocManager& documents, ICommandRouter& router, QWidget* parent = nullptr);
    ~CLumFrame() override;

    CLumDoc& GetDocument() { return m_doc; }
    // The pane that had the focus last (the first pane at first).
    CLumView* ActiveView() const;
    std::vector<CLumView*> Views() const;
    bool IsSplit() const { return Views().size() > 1; }

    // A second pane below the first; top gives the height of the upper pane, or half the
    // window when it is negative.
    void Split(int top = -1);
    // Back to one pane, keeping keep.
    void Join(CLumView* keep);
    // The caption: the document's title, with ":n" when the document has several windows.
    void UpdateCaption(int number);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

protected:
    // Closing is left to the document manager, which asks about a modified document when its
    // last window closes.
    void closeEvent(QCloseEvent* event) override;

private:
    CLumView* AddView();
    void OnViewActivated(CLumView* view, bool active);
    void OnSplitterMoved();
    void FocusOtherPane();
    void UpdateSplitBox();

    CLumDoc& m_doc;
    CDocManager& m_documents;
    ICommandRouter& m_router;
    QSplitter* m_splitter;
    QPointer<CLumView> m_activeView;
    QPointer<QWidget> m_splitBox;
};

}  // namespace lum
