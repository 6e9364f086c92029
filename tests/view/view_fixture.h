#pragma once
// Real views of real documents on the offscreen screen, the keys and clicks a person
// would give them, and the marked-text notation of the editing cases: "|" is the caret,
// "[" and "]" the ends of the selection.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>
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
    void RouteUpdate(CCmdUI&) override {}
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
    // The view's line and column agree with its caret.
    void ExpectConsistent(const CLumView& view) const;

    static void Settle();
    QImage Grab(CLumView& view);
    // The middle pixel row of text row r, between x0 and x1.
    static std::vector<QColor> RowPixels(const QImage& image, const CLumView& view, int row, int x0, int x1);
    static QColor SlotColor(ColorSlotIndex slot);

    RecordingUi ui;
    CLumDoc doc;
    std::vector<std::unique_ptr<CLumView>> views;
};

// True when some pixel of the list shows want drawn over back: a pixel on the way from
// back to want (anti-aliased glyph edges lie there), at least a third of the way.
bool AnyPixelNear(const std::vector<QColor>& pixels, QColor want, QColor back = Qt::white);

}  // namespace lum::test
