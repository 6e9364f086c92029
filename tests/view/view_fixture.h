#pragma once
// Real views of real documents on the offscreen screen, the keys and clicks a person
// would give them, and the marked-text notation of the editing cases: "|" is the caret,
// "[" and "]" the ends of the selection.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "settings/options.h"
#include "support/recording_ui.h"
#include "text/lum_doc.h"
#include "view/lum_view.h"

namespace lum::test {

struct MarkedText {
    std::string text;
    TextPos caret = 0;
    TextPos selStart = kNoPos;
    TextPos selEnd = kNoPos;
};

MarkedText ParseMarked(std::string_view marked);

// The caret column a person counts on the screen at offset pos of text: 1 at a line start,
// one more for every character, a tab going on to the column after the next multiple of
// tab. Counted here by hand, one character at a time, so that the view's tests do not take
// the expected column from the buffer function the view itself uses. With utf8 a character
// of several bytes counts its columns on the grid (two when wide).
std::int32_t ColumnByHand(std::string_view text, std::size_t pos, int tab, bool utf8 = false);
// The view's text with its caret and selection marked.
std::string Marked(const CLumView& view);

// A key as the keyboard delivers it: "Left", "S-Left", "C-S-End", "A-Up", "KP+", "Tab",
// "S-Tab", "Return", "Esc", "Backspace", "Del", "Ins", "F2", "C-y", "C-g" (a control
// character), or "'text'" for characters typed one by one.
void PressKey(QWidget* target, std::string_view keyName);
void PressKeys(QWidget* target, const std::vector<std::string>& keyNames);

// A router that takes every command and records it.
class RecordingRouter final : public ICommandRouter {
public:
    bool Route(int id) override {
        routed.push_back(id);
        return true;
    }
    void RouteUpdate(CmdUI&) override {}
    std::vector<int> routed;
};

class ViewTest : public ::testing::Test {
protected:
    ViewTest();
    ~ViewTest() override;

    // A document with text shown in a view of the given size, focused and painted.
    CLumView& Open(std::string_view text, const std::string& path = {}, QSize size = {480, 320});
    // A further view of the same document.
    CLumView& AddView(QSize size = {480, 320});
    void SetMarked(CLumView& view, std::string_view marked);
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }
    // The view's line and column agree with its caret, the column counted by hand.
    void ExpectConsistent(const CLumView& view) const;

    static void Settle();
    // A fresh paint of the whole text area, made for the test.
    QImage Grab(CLumView& view);
    // The text area as the screen shows it once the event loop has run: the window's
    // backing store, where only the parts the view asked to repaint were drawn again and
    // scrolled pixels were moved, not repainted.
    QImage Screen(CLumView& view);
    static QImage ScreenOf(QWidget* widget);
    // The first pixel where the screen shows widget otherwise than a fresh paint of it,
    // or nothing when the two agree; (-1, -1) when they differ in size.
    static std::optional<QPoint> FirstStalePixel(QWidget* widget);
    // The screen shows what a fresh paint shows: no stale row, no stale caret. what names
    // the step for the failure message.
    void ExpectScreenCurrent(CLumView& view, const std::string& what);
    // The middle pixel row of text row r, between x0 and x1.
    static std::vector<QColor> RowPixels(const QImage& image, const CLumView& view, int row, int x0, int x1);
    static QColor SlotColor(ColorSlotIndex slot);
    // The line-number gutter beside the view's text area.
    static QWidget* GutterOf(CLumView& view);

    // Mouse events as the window system delivers them to the view's text area.
    // The middle of character column k (0-based) of text row r.
    static QPoint Cell(const CLumView& view, int k, int r) {
        return {view.CharWidth() * (k + 1) + view.CharWidth() / 2, r * view.LineHeight() + view.LineHeight() / 2};
    }
    static void Send(CLumView& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                     Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(view.viewport(), &event);
    }
    static void Press(CLumView& view, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Send(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
    }
    static void Drag(CLumView& view, QPoint at) { Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    static void Release(CLumView& view, QPoint at) {
        Send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void Click(CLumView& view, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Press(view, at, keys);
        Release(view, at);
    }
    static void DoubleClick(CLumView& view, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Click(view, at, keys);
        Send(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, keys);
        Release(view, at);
    }
    // The first move after the view gained the focus is swallowed; give it one.
    static void SpendSkippedMove(CLumView& view) { Send(view, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton); }

    RecordingUi ui;
    CLumDoc doc;
    std::vector<std::unique_ptr<CLumView>> views;
};

// True when some pixel of the list shows want drawn over back: a pixel on the way from
// back to want (anti-aliased glyph edges lie there), at least a third of the way.
bool AnyPixelNear(const std::vector<QColor>& pixels, QColor want, QColor back = Qt::white);

}  // namespace lum::test
