// Copy, cut, paste and append through the system clipboard, line copy and cut on the
// keypad, the character set on the way in and out, the exact bytes that go beside the
// text, and a clipboard another program holds.

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "resources/command_ids.h"
#include "text/clip_bytes.h"
#include "view/text_clipboard.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

using namespace std::string_view_literals;

// Reads the text any other program would see. The exact bytes beside it are not part of this, so
// tests that need them go through mimeData().
QString Clipboard() { return QGuiApplication::clipboard()->text(); }

class ClipboardTest : public ViewTest {
protected:
    // The system clipboard outlives a single test, so text left by an earlier one would otherwise
    // enable paste or turn up in an append.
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
    QByteArray OwnBytes() const override { return {}; }
    bool HoldsColumnBlock() const override { return false; }
    void SetText(const QString&, const QByteArray&, bool) override { ADD_FAILURE() << "written while busy"; }

private:
    ITextClipboard* m_previous;
};

// A Linux clipboard's text ends its lines in line feeds: pasted into a terminal it carries
// no CR, whatever line ends the file had.
TEST_F(ClipboardTest, CopyWritesLineFeedsAsTheyAre) {
    CLumView& view = Open("");
    SetMarked(view, "[a\nb|]\n");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString("a\nb"));
    doc.SetUnixFile(false);
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString("a\nb")) << "a file of CR LF lines";
    EXPECT_EQ(Marked(view), "[a\nb|]\n");
    PressKey(&view, "Right");
    QGuiApplication::clipboard()->setText("kept");
    PressKey(&view, "C-Ins");  // disabled without a selection
    EXPECT_EQ(Clipboard(), QString("kept"));
}

TEST_F(ClipboardTest, PasteDropsCarriageReturns) {
    CLumView& view = Open("");
    SetMarked(view, "<|>");
    // Holds a pair, a lone carriage return and a lone line feed. Only line feeds break lines in
    // the result, so "y\rz" joins into "yz".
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
    // The selection's removal and the insertion are one undo step.
    PressKey(&view, "C-z");
    EXPECT_EQ(Text(), "1\n2345\n6");
    EXPECT_FALSE(doc.CanUndo());
    PressKey(&view, "C-a");
    EXPECT_EQ(Text(), "1\n2a\nb\nc5\n6");
    EXPECT_FALSE(doc.CanRedo());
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
    // Sets a different selection without touching the clipboard, which still holds "a". Each of
    // the two appends below then adds one more "x".
    SetMarked(view, "a[x|]");
    PressKey(&view, "C-b");
    PressKey(&view, "C-b");
    EXPECT_EQ(Clipboard(), QString("axx"));
}

TEST_F(ClipboardTest, KeypadLineCopyAndCut) {
    CLumView& view = Open("");
    SetMarked(view, "ab\nc|d\nef");
    PressKey(&view, "KP+");
    EXPECT_EQ(Clipboard(), QString("cd\n"));
    EXPECT_EQ(Marked(view), "ab\n[c|d\n]ef");
    SetMarked(view, "ab\ncd\ne|f");
    PressKey(&view, "KP-");
    EXPECT_EQ(Clipboard(), QString("ef"));
    EXPECT_EQ(Marked(view), "ab\ncd\n|");
}

TEST_F(ClipboardTest, BytesAreDecodedAndEncodedWithTheCharacterSet) {
    CLumView& view = Open("");
    // In Windows-1252 these are three characters. The same three bytes also form one valid UTF-8
    // sequence, so decoding with the wrong set would give a single character and fail the check.
    SetMarked(view, "[\xE4\x80\xB7|]");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\u00E4\u20AC\u00B7"));
    SetMarked(view, "|");
    // A character the set lacks refuses the whole paste: no "?" stands in for it.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00FC\u20AC\u4E2D"));
    PressKey(&view, "C-v");
    // The first two characters could have been stored, yet nothing is inserted. The pasted text
    // goes in whole or not at all, with one beep for a refusal.
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(ui.beeps, 1);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00FC\u20AC"));
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "\xFC\x80");
}

TEST_F(ClipboardTest, Cp437DocumentExchangesOemCodes) {
    doc.SetEncoding(TextEncoding::Oem);
    CLumView& view = Open("");
    // In code page 437 these bytes are a small a with diaeresis and a horizontal box line.
    // Windows-1252 would read both as other characters.
    SetMarked(view, "[\x84\xC4|]");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\u00E4\u2500"));
    SetMarked(view, "|");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00E4"));
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "\x84");
    // Typed characters are stored as the OEM codes too.
    PressKey(&view, "'x'");
    // The key code is unknown on purpose: the character comes only from the event's text, and it
    // must be stored as 0x81, its code in page 437.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u00FC"));
    QApplication::sendEvent(&view, &umlaut);
    EXPECT_EQ(Text(), "\x84x\x81");
}

TEST_F(ClipboardTest, PasteIsDisabledWithoutTextOrOnReadOnlyDocuments) {
    CLumView& view = Open("abc");
    CmdUI paste;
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
    // Created after the document is set up and destroyed at the end of the test, which restores
    // the real clipboard.
    BusyClipboard busy;
    for (const char* key : {"C-x", "C-c", "C-v", "C-b"}) {
        // Cleared for each key so that the count below covers one command. The count is an ASSERT
        // because the next lines index the first message.
        ui.messages.clear();
        PressKey(&view, key);
        ASSERT_EQ(ui.messages.size(), 1u) << key;
        EXPECT_EQ(ui.messages[0].text, "Cannot open clipboard");
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        // For the cut this shows that the clipboard is opened before anything is deleted: a failed
        // open must not lose the selected text.
        EXPECT_EQ(Marked(view), "a[bc|]d") << key;
    }
}

// Another program puts newer text on the clipboard while the program's own bytes of an
// older copy stay beside it (a clipboard manager that keeps every format it saw).
void ReplaceTextKeepingOwnBytes(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    // The old bytes have to be read before setMimeData below, which replaces the clipboard's
    // contents and the object they are read from.
    data->setData(kClipBytesMimeType, QGuiApplication::clipboard()->mimeData()->data(kClipBytesMimeType));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Copied from a document in one encoding, pasted at "x|y" into one in another.
struct CopyPasteCase {
    const char* name;
    TextEncoding from;
    std::string_view copied;  // marked, the selection copied
    TextEncoding to;
    std::string_view pasted;          // the bytes between x and y after the paste; empty: refused
    // UTF-8. Null leaves the clipboard as the copy made it.
    const char* newerText = nullptr;  // another program's text put on the clipboard after the copy
};

const CopyPasteCase kCopyPasteCases[] = {
    {"an invalid byte comes back as itself", TextEncoding::Utf8,
     "[a\xFF"
     "b|]",
     TextEncoding::Utf8,
     "a\xFF"
     "b"},
    {"a cut sequence, a zero and a carriage return", TextEncoding::Utf8, "[p\0q\r\xE6\x97|]"sv, TextEncoding::Utf8,
     "p\0q\r\xE6\x97"sv},
    {"valid characters and lines", TextEncoding::Utf8, "[\xC3\xA9\xE6\x97\xA5\n\xF0\x9F\x98\x80|]", TextEncoding::Utf8,
     "\xC3\xA9\xE6\x97\xA5\n\xF0\x9F\x98\x80"},
    {"another program's newer text wins", TextEncoding::Utf8,
     "[a\xFF"
     "b|]",
     TextEncoding::Utf8, "new", "new"},
    {"newer text that differs by one character wins", TextEncoding::Utf8,
     "[a\xFF"
     "b|]",
     TextEncoding::Utf8,
     "a\xC3\xA9"
     "b",
     "a\u00E9b"},
    {"Windows-1252 into UTF-8 converts", TextEncoding::Ansi, "[caf\xE9 \x80|]", TextEncoding::Utf8,
     "caf\xC3\xA9 \xE2\x82\xAC"},
    {"Windows-1252 bytes that are valid UTF-8 still convert", TextEncoding::Ansi, "[\xC3\xA9|]", TextEncoding::Utf8,
     "\xC3\x83\xC2\xA9"},
    {"UTF-8 into Windows-1252 converts", TextEncoding::Utf8, "[caf\xC3\xA9|]", TextEncoding::Ansi, "caf\xE9"},
    {"an invalid byte has no place in Windows-1252", TextEncoding::Utf8, "[a\xFF|]", TextEncoding::Ansi, ""},
    {"CP437 into CP437 keeps a zero", TextEncoding::Oem, "[\x84\0\xC4|]"sv, TextEncoding::Oem, "\x84\0\xC4"sv},
    {"Windows-1252 into CP437 converts", TextEncoding::Ansi, "[\xE4\xFC|]", TextEncoding::Oem, "\x84\x81"},
};

TEST_F(ClipboardTest, CopyAndPasteBetweenEncodings) {
    CLumView& view = Open("");
    for (const CopyPasteCase& c : kCopyPasteCases) {
        doc.SetEncoding(c.from);
        SetMarked(view, c.copied);
        PressKey(&view, "C-c");
        if (c.newerText != nullptr)
            ReplaceTextKeepingOwnBytes(QString::fromUtf8(c.newerText));
        // One document plays both parts. The encoding changes only after the copy, and SetMarked
        // then replaces the copied text, so the paste meets a document in the target encoding.
        doc.SetEncoding(c.to);
        SetMarked(view, "x|y");
        // The counter runs on through all cases, so only the difference tells whether this paste
        // was refused.
        const int beeps = ui.beeps;
        PressKey(&view, "C-v");
        EXPECT_EQ(Text(), "x" + std::string(c.pasted) + "y") << c.name;
        EXPECT_EQ(ui.beeps - beeps, c.pasted.empty() ? 1 : 0) << c.name;
        ExpectConsistent(view);
    }
}

TEST_F(ClipboardTest, OtherProgramsReadTheTextAndTheExactBytesBesideIt) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, "[\xC3\xA9\xFF\n|]");
    PressKey(&view, "C-c");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("\u00E9\uFFFD\n"));
    const QByteArray own = QGuiApplication::clipboard()->mimeData()->data(kClipBytesMimeType);
    EXPECT_EQ(own.toStdString(), "utf-8\n\xC3\xA9\xFF\n");
}

TEST_F(ClipboardTest, AppendKeepsTheBytesExactWhileTheClipboardIsItsOwn) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view,
              "[a\xFF|]\xFE"
              "b");
    PressKey(&view, "C-c");
    SetMarked(view,
              "a\xFF[\xFE"
              "b|]");
    PressKey(&view, "C-b");
    SetMarked(view, "x|y");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(),
              "xa\xFF\xFE"
              "by");
    // After another program's text only text is offered, so the paste takes the text.
    QGuiApplication::clipboard()->setText("t");
    SetMarked(view, "[\xFF|]");
    PressKey(&view, "C-b");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kClipBytesMimeType));
    SetMarked(view, "x|y");
    PressKey(&view, "C-v");
    EXPECT_EQ(Text(), "xt\xEF\xBF\xBDy");
}

TEST_F(ClipboardTest, SelectAllKeepsTheCaret) {
    CLumView& view = Open("");
    SetMarked(view, "ab|cd");
    PressKey(&view, "C-f");
    // The selection runs from 0 to 4 while the caret stays at 2, inside it.
    EXPECT_EQ(Marked(view), "[ab|cd]");
}

}  // namespace
}  // namespace lum::test
