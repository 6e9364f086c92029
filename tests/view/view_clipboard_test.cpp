// Copy, cut, paste and append through the system clipboard, line copy and cut on the
// keypad, the character set on the way in and out, and a clipboard another program holds.

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "resources/command_ids.h"
#include "view/text_clipboard.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

class ClipboardTest : public ViewTest {
protected:
    ClipboardTest() { QGuiApplication::clipboard()->clear(); }
};

// A clipboard that another program holds open.
class BusyClipboard final : public ITextClipboard {
public:
    BusyClipboard() : m_previous(SetTextClipboard(this)) {}
    ~BusyClipboard() override { SetTextClipboard(m_previous); }
    bool Open() override { return false; }
    void Close() override {}
    bool HasText() const override { return true; }
    std::optional<QString> Text() const override { return QString("busy"); }
    void SetText(const QString&) override { ADD_FAILURE() << "written while busy"; }

private:
    ITextClipboard* m_previous;
};

TEST_F(ClipboardTest, CopyWritesLineFeedsAsCrLf) {
    CLumView& view = Open("");
    SetMarked(view, "[a\nb|]\n");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString("a\r\nb"));
    EXPECT_EQ(Marked(view), "[a\nb|]\n");
    PressKey(&view, "Right");
    QGuiApplication::clipboard()->setText("kept");
    PressKey(&view, "C-Ins");  // disabled without a selection
    EXPECT_EQ(Clipboard(), QString("kept"));
}

TEST_F(ClipboardTest, PasteDropsCarriageReturns) {
    CLumView& view = Open("");
    SetMarked(view, "<|>");
    QGuiApplication::clipboard()->setText("x\r\ny\rz\n");
    PressKey(&view, "C-v");
    EXPECT_EQ(Marked(view), "<x\nyz\n|>");
    ExpectConsistent(view);
}

TEST_F(ClipboardTest, PasteReplacesTheSelectionAndFollowsItsLines) {
    CLumView& view = Open("");
    SetMarked(view, "1\n2[34|]5\n6");
    QGuiApplication::clipboard()->setText("a\r\nb\r\nc");
    PressKey(&view, "S-Ins");
    EXPECT_EQ(Marked(view), "1\n2a\nb\nc|5\n6");
    EXPECT_EQ(view.CaretLine(), 4);
    ExpectConsistent(view);
    PressKey(&view, "C-z");
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), "1\n2345\n6");
}

TEST_F(ClipboardTest, CutDeletesAfterCopying) {
    CLumView& view = Open("");
    SetMarked(view, "a[bc|]d");
    PressKey(&view, "S-Del");
    EXPECT_EQ(Clipboard(), QString("bc"));
    EXPECT_EQ(Marked(view), "a|d");
}

TEST_F(ClipboardTest, AppendAddsToTheClipboardWithoutALineBreak) {
    CLumView& view = Open("");
    SetMarked(view, "[a|]x");
    PressKey(&view, "C-c");
    SetMarked(view, "a[x|]");
    PressKey(&view, "C-b");
    PressKey(&view, "C-b");
    EXPECT_EQ(Clipboard(), QString("axx"));
}

TEST_F(ClipboardTest, KeypadLineCopyAndCut) {
    CLumView& view = Open("");
    SetMarked(view, "ab\nc|d\nef");
    PressKey(&view, "KP+");
    EXPECT_EQ(Clipboard(), QString("cd\r\n"));
    EXPECT_EQ(Marked(view), "ab\n[c|d\n]ef");
    SetMarked(view, "ab\ncd\ne|f");
    PressKey(&view, "KP-");
    EXPECT_EQ(Clipboard(), QString("ef"));
    EXPECT_EQ(Marked(view), "ab\ncd\n|");
}

TEST_F(ClipboardTest, BytesAreDecodedAndEncodedWithTheCharacterSet) {
    CLumView& view = Open("");
    SetMarked(view, "[\xE4\x80\xB7|]");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\u00E4\u20AC\u00B7"));
    SetMarked(view, "|");
    // A character the set lacks refuses the whole paste: no "?" stands in for it.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00FC\u20AC\u4E2D"));
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(ui.beeps, 1);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00FC\u20AC"));
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "\xFC\x80");
}

TEST_F(ClipboardTest, Cp437DocumentExchangesOemCodes) {
    doc.SetEncoding(TextEncoding::Oem);
    CLumView& view = Open("");
    SetMarked(view, "[\x84\xC4|]");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\u00E4\u2500"));
    SetMarked(view, "|");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00E4"));
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "\x84");
    // Typed characters are stored as the OEM codes too.
    PressKey(&view, "'x'");
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u00FC"));
    QApplication::sendEvent(&view, &umlaut);
    EXPECT_EQ(Text(), "\x84x\x81");
}

TEST_F(ClipboardTest, PasteIsDisabledWithoutTextOrOnReadOnlyDocuments) {
    CLumView& view = Open("abc");
    CCmdUI paste;
    paste.id = cmd::kPaste;
    view.OnUpdateCommand(paste);
    EXPECT_FALSE(paste.enabled);
    QGuiApplication::clipboard()->setText("x");
    view.OnUpdateCommand(paste);
    EXPECT_TRUE(paste.enabled);
    doc.SetReadOnly(true);
    view.OnUpdateCommand(paste);
    EXPECT_FALSE(paste.enabled);
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "abc");
}

TEST_F(ClipboardTest, BusyClipboardIsReportedAndNothingChanges) {
    CLumView& view = Open("");
    SetMarked(view, "a[bc|]d");
    BusyClipboard busy;
    for (const char* key : {"C-x", "C-c", "C-v", "C-b"}) {
        ui.messages.clear();
        PressKey(&view, key);
        ASSERT_EQ(ui.messages.size(), 1u) << key;
        EXPECT_EQ(ui.messages[0].text, "Cannot open clipboard");
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(Marked(view), "a[bc|]d") << key;
    }
}

TEST_F(ClipboardTest, SelectAllKeepsTheCaret) {
    CLumView& view = Open("");
    SetMarked(view, "ab|cd");
    PressKey(&view, "C-f");
    EXPECT_EQ(Marked(view), "[ab|cd]");
}

}  // namespace
}  // namespace lum::test
