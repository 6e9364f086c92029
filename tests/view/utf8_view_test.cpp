// A UTF-8 document in a real view: the caret steps, deletes and selects whole characters,
// a wide character takes two columns, an invalid byte is one character of its own and is
// kept, typed characters become their UTF-8 bytes (or are refused by a code page that lacks
// them), CJK text is drawn, and the clipboard carries Unicode both ways.

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "resources/command_ids.h"
#include "text/utf8.h"
#include "view/text_clipboard.h"
#include "view_fixture.h"

namespace lum::test {
namespace {

// "é" (2 bytes), "€" (3 bytes), "日" (3 bytes, wide), "😀" (4 bytes, wide).
#define E_ACUTE "\xC3\xA9"
// Each character is a literal of its own, joined to its neighbours by the compiler. That ends the
// hex escape: written in one literal, a following "b" would be read as a further hex digit. The
// split strings in the table below have the same reason.
#define EURO "\xE2\x82\xAC"
#define NICHI "\xE6\x97\xA5"
#define GRIN "\xF0\x9F\x98\x80"

// One row of the table. Both texts are marked: "|" is the caret, "[" and "]" enclose the
// selection, and the caret mark stands at the selection's end where the caret is.
struct Utf8Case {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    const char* in;
    std::vector<std::string> keys;
    const char* out;
};

// Vertical moves keep the column and not the byte offset. Down from behind one 日 starts at column
// 3, as the character is two wide, and lands between "b" and "c". Up from column 2 meets the
// middle of a 日 and goes behind it. A lead byte with no continuation bytes, such as \xE9 in front
// of 日, counts as one character alone and must not swallow bytes of the next one.
const Utf8Case kUtf8Cases[] = {
    {"RightOverTwoBytes", "a|" E_ACUTE "b", {"Right"}, "a" E_ACUTE "|b"},
    {"RightOverThreeBytes", "a|" EURO "b", {"Right"}, "a" EURO "|b"},
    {"RightOverFourBytes", "a|" GRIN "b", {"Right"}, "a" GRIN "|b"},
    {"LeftOverTwoBytes", "a" E_ACUTE "|b", {"Left"}, "a|" E_ACUTE "b"},
    {"LeftOverThreeBytes", "a" NICHI "|b", {"Left"}, "a|" NICHI "b"},
    {"LeftOverFourBytes", "a" GRIN "|b", {"Left"}, "a|" GRIN "b"},
    {"BackspaceTwoBytes", "a" E_ACUTE "|b", {"Backspace"}, "a|b"},
    {"BackspaceThreeBytes", "a" EURO "|b", {"Backspace"}, "a|b"},
    {"BackspaceFourBytes", "a" GRIN "|b", {"Backspace"}, "a|b"},
    {"DeleteTwoBytes", "a|" E_ACUTE "b", {"Del"}, "a|b"},
    {"DeleteThreeBytes", "a|" NICHI "b", {"Del"}, "a|b"},
    {"DeleteFourBytes", "a|" GRIN "b", {"Del"}, "a|b"},
    {"ShiftRightSelectsWholeCharacters",
     "|" E_ACUTE NICHI GRIN "x",
     {"S-Right", "S-Right", "S-Right"},
     "[" E_ACUTE NICHI GRIN "|]x"},
    {"ShiftLeftSelectsWholeCharacters", "x" E_ACUTE NICHI "|", {"S-Left", "S-Left"}, "x[|" E_ACUTE NICHI "]"},
    {"TypeOverSelectionOfCharacters", "[" NICHI GRIN "|]", {"'x'"}, "x|"},
    {"InvalidByteIsOneStepRight", "a|\x80" E_ACUTE, {"Right", "Right"}, "a\x80" E_ACUTE "|"},
    {"InvalidByteIsOneStepLeft", "a" E_ACUTE "\xE9|" NICHI, {"Left", "Left"}, "a|" E_ACUTE "\xE9" NICHI},
    {"BackspaceRemovesOnlyTheInvalidByte", NICHI "\xFF|" NICHI, {"Backspace"}, NICHI "|" NICHI},
    {"DeleteKeepsNeighboursOfInvalidByte",
     E_ACUTE "|\xC3"
             "x",
     {"Del"},
     E_ACUTE "|x"},
    {"WordRightOverLettersOfOtherScripts",
     "|Gr"
     "\xC3\xBC\xC3\x9F"
     "e " NICHI "\xE6\x9C\xAC x",
     {"C-Right", "C-Right"},
     "Gr\xC3\xBC\xC3\x9F"
     "e " NICHI "\xE6\x9C\xAC |x"},
    {"WordRightStopsAtDash",
     "|na"
     "\xC3\xAF"
     "ve"
     "\xE2\x80\x94"
     "x",
     {"C-Right"},
     "na\xC3\xAFve\xE2\x80\x94|x"},
    {"EndThenLeftOnWideLine", NICHI "|" GRIN "\nz", {"End", "Left"}, NICHI "|" GRIN "\nz"},
    {"DownKeepsColumnsOverWideCharacters", NICHI "|" NICHI "\nabcd", {"Down"}, NICHI NICHI "\nab|cd"},
    {"UpFromColumnInsideWideCharacterLandsBehindIt", NICHI NICHI "\na|bcd", {"Up"}, NICHI "|" NICHI "\nabcd"},
    {"OverwriteReplacesWholeCharacter", "a|" NICHI "b", {"Ins", "'x'"}, "ax|b"},
    // The byte order mark stays first: the caret never stands before it.
    {"HomeStopsBehindTheByteOrderMark",
     "\xEF\xBB\xBF"
     "ab|c",
     {"Home", "'x'"},
     "\xEF\xBB\xBFx|abc"},
    {"LeftStopsBehindTheByteOrderMark",
     "\xEF\xBB\xBF"
     "a|b",
     {"Left", "Left", "'x'"},
     "\xEF\xBB\xBFx|ab"},
    {"TextStartStopsBehindTheByteOrderMark",
     "\xEF\xBB\xBF"
     "a\nb|",
     {"C-Home", "Backspace", "'x'"},
     "\xEF\xBB\xBFx|a\nb"},
};

class Utf8EditTest : public ViewTest, public ::testing::WithParamInterface<Utf8Case> {};

TEST_P(Utf8EditTest, KeysStepOverWholeCharacters) {
    const Utf8Case& c = GetParam();
    // Set before the text goes in, since the encoding decides how the same bytes divide into
    // characters.
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, c.in);
    PressKeys(&view, c.keys);
    EXPECT_EQ(Marked(view), std::string(c.out));
    // Checked after the marked text, so a case that ends with the right caret but a view out of
    // step with its document still fails.
    ExpectConsistent(view);
    EXPECT_TRUE(doc.Buffer().CheckInvariants());
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8EditTest, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Types text as the keyboard or an input method delivers it: one key event per character.
void TypeUnicode(QWidget* target, const QString& text) {
    // Split by code point and not by QChar: 😀 is two UTF-16 units, and two events would each carry
    // half a character.
    for (char32_t code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        // The key code says nothing here; the character arrives only in the event's text, as for
        // letters that have no Qt key of their own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(target, &release);
    }
}

// Sends an event with an empty pre-edit string and only a commit string, the way an input method
// hands over finished text.
void Commit(QWidget* target, const QString& text) {
    QInputMethodEvent event(QString(), {});
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

class Utf8ViewTest : public ViewTest {};

// Where the character from p to next stands on the first row.
QRect CharCell(const CLumView& view, TextPos p, TextPos next) {
    // The width is the distance between two caret positions, so it follows whatever the view gives
    // the character. Both positions must lie on the same row, or the distance means nothing.
    const int left = view.XOfPosition(p);
    return QRect(left, 0, view.XOfPosition(next) - left, view.LineHeight());
}

TEST_F(Utf8ViewTest, ColumnsCountCharactersAndWideOnesTwice) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    struct {
        const char* marked;
        std::int32_t column;
    } const cases[] = {{"a" E_ACUTE "|", 3}, {NICHI "|", 3},       {GRIN "x|", 4}, {"\x80|", 3},
                       {"\t" NICHI "|", 11}, {"\xEF\xBB\xBF|x", 1}};  // the byte order mark takes no column
    // Columns count from 1. 😀 and "x" take two and one, which puts the caret at 4. A tab leads to
    // column 9, and 日 behind it to 11. The lone \x80 is expected to take two columns, like a wide
    // character, though it is a single byte.
    for (const auto& c : cases) {
        SetMarked(view, c.marked);
        EXPECT_EQ(view.CaretColumn(), c.column) << c.marked;
        ExpectConsistent(view);
    }
}

TEST_F(Utf8ViewTest, TypedAndComposedCharactersBecomeTheirUtf8Bytes) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, "a|b");
    TypeUnicode(&view, QString::fromUtf8(E_ACUTE NICHI GRIN));
    Commit(&view, QString::fromUtf8("\xC3\xBC"));
    EXPECT_EQ(Marked(view), "a" E_ACUTE NICHI GRIN "\xC3\xBC|b");
    EXPECT_EQ(ui.beeps, 0);
    // Undo takes each character back whole.
    view.OnCommand(cmd::kUndo);
    // Taking back just one byte of the last character would leave a lone lead byte in the text,
    // and that is what this check catches.
    EXPECT_TRUE(utf8::IsValid(Text())) << Text();
}

TEST_F(Utf8ViewTest, CodePageDocumentTakesWhatItHasAndRefusesTheRest) {
    doc.SetEncoding(TextEncoding::Ansi);
    CLumView& view = Open("");
    SetMarked(view, "a|b");
    TypeUnicode(&view, QString::fromUtf8(E_ACUTE EURO));
    // In Windows-1252 é is the single byte E9 and € is 80, so the document holds one byte for each
    // instead of their UTF-8 forms.
    EXPECT_EQ(Marked(view), "a\xE9\x80|b");
    EXPECT_EQ(ui.beeps, 0);
    // The code page has no 日. The refusal is one beep and one status text naming the page, with
    // the text and caret as they were.
    TypeUnicode(&view, QString::fromUtf8(NICHI));
    EXPECT_EQ(Marked(view), "a\xE9\x80|b");  // no "?" in its place
    EXPECT_EQ(ui.beeps, 1);
    ASSERT_EQ(ui.statusTexts.size(), 1u);
    EXPECT_NE(ui.statusTexts.front().find("Windows-1252"), std::string::npos);
}

TEST_F(Utf8ViewTest, CaretNeverLandsInsideACharacter) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, "|" NICHI GRIN);
    // 日 covers bytes 0 to 2 and 😀 bytes 3 to 6. A position inside a character goes back to that
    // character's start: 2 becomes 0, and 5 becomes 3.
    view.SetCaretAndSelection(2, kNoPos, kNoPos);  // inside 日
    Settle();
    EXPECT_EQ(view.CaretPos(), 0);
    view.SetCaretAndSelection(5, 1, 5);  // both ends inside characters
    Settle();
    EXPECT_EQ(view.CaretPos(), 3);
    ExpectConsistent(view);
}

TEST_F(Utf8ViewTest, ClickInsideAWideCharacterPutsTheCaretAtOneOfItsEnds) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open(NICHI NICHI NICHI "\n");
    const QRect first = CharCell(view, 0, 3);
    const QRect second = CharCell(view, 3, 6);
    EXPECT_EQ(second.left() - first.left(), 2 * view.CharWidth());
    // Clicks on each pixel column of the second character, which covers bytes 3 to 5. Either end
    // is accepted, so the test does not fix where the switch from one to the other happens;
    // offsets 4 and 5 would split the character.
    for (int dx = 0; dx < second.width(); ++dx) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(second.left() + dx, second.center().y()));
        Settle();
        const TextPos caret = view.CaretPos();
        EXPECT_TRUE(caret == 3 || caret == 6) << "x offset " << dx << " gave " << caret;
    }
}

TEST_F(Utf8ViewTest, CjkCharacterIsDrawnNotABox) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open(NICHI "\n");
    const QRect cell = CharCell(view, 0, 3);
    const QImage image = Grab(view);
    // The glyph of 日 has three bars across: a box (or a missing glyph) has at most two
    // dark runs down its middle column, 日 has four or more.
    const int x = cell.left() + cell.width() / 2;
    // Counts the changes from light to dark going down the column. The bar must have ended before
    // a new one counts, so a thick bar is still one run.
    int runs = 0;
    bool dark = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const bool now = qGray(image.pixel(x, y)) < 128;
        runs += now && !dark;
        dark = now;
    }
    // Three is the lowest count that a box, with only its top and bottom edges, cannot reach.
    EXPECT_GE(runs, 3) << "column " << x;
    EXPECT_EQ(cell.width(), 2 * view.CharWidth());
}

// Keeps the clipboard in memory so that the test neither reads nor disturbs the desktop's. A test
// may assign text directly to act as another program; ownBytes then still holds what the last
// SetText left.
class FakeClipboard final : public ITextClipboard {
public:
    // Opening succeeds each time, and no column block is ever reported, as SetText drops that
    // flag.
    bool Open() override { return true; }
    void Close() override {}
    bool HasText() const override { return !text.isEmpty(); }
    std::optional<QString> Text() const override { return text; }
    QByteArray OwnBytes() const override { return ownBytes; }
    bool HoldsColumnBlock() const override { return false; }
    void SetText(const QString& t, const QByteArray& own, bool) override {
        text = t;
        ownBytes = own;
    }
    QString text;
    QByteArray ownBytes;
};

TEST_F(Utf8ViewTest, ClipboardCarriesUnicodeBothWays) {
    FakeClipboard clipboard;
    // The previous clipboard is kept to be put back at the end. The fake lives on this function's
    // stack, so its pointer must not stay installed after the test. The checks between are
    // EXPECTs, which do not return early and so cannot skip the restoring.
    ITextClipboard* previous = SetTextClipboard(&clipboard);
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, "[" E_ACUTE EURO NICHI GRIN "|]\n");
    view.OnCommand(cmd::kCopy);
    EXPECT_EQ(clipboard.text, QString::fromUtf8(E_ACUTE EURO NICHI GRIN));
    // Replaces only the Unicode text, with ß where 😀 was. The paste must therefore bring this text
    // and not what the copy before it had stored.
    clipboard.text = QString::fromUtf8(E_ACUTE EURO NICHI "\xC3\x9F");
    SetMarked(view, "x|y");
    view.OnCommand(cmd::kPaste);
    EXPECT_EQ(Text(), "x" E_ACUTE EURO NICHI
                      "\xC3\x9F"
                      "y");
    // A code page document takes what its page has and refuses a paste it cannot hold.
    doc.SetEncoding(TextEncoding::Ansi);
    SetMarked(view, "x|y");
    clipboard.text = QString::fromUtf8(E_ACUTE EURO);
    view.OnCommand(cmd::kPaste);
    EXPECT_EQ(Text(), "x\xE9\x80y");
    // The page has é but not 日. The paste is refused as a whole: inserting just the part that fits
    // would lose text unnoticed.
    clipboard.text = QString::fromUtf8(E_ACUTE NICHI);
    view.OnCommand(cmd::kPaste);
    EXPECT_EQ(Text(), "x\xE9\x80y");
    EXPECT_GE(ui.beeps, 1);
    SetTextClipboard(previous);
}

TEST_F(Utf8ViewTest, InputMethodQueriesAnswerAtTheCaret) {
    doc.SetEncoding(TextEncoding::Utf8);
    CLumView& view = Open("");
    SetMarked(view, "ab " NICHI "|cd\nnext");
    EXPECT_TRUE(view.testAttribute(Qt::WA_InputMethodEnabled));
    const QRect caret = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The view answers in its own coordinates, while XOfPosition counts from the viewport's left
    // edge, so the expected value is mapped from one to the other.
    EXPECT_EQ(caret.left(), view.viewport()->mapTo(&view, QPoint(view.XOfPosition(6), 0)).x());
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("ab " NICHI "cd"));
    // Qt counts the position in UTF-16 units within the surrounding text, here the caret's line
    // alone. "ab " and 日 make 4, although the caret's byte offset is 6.
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    // Pre-edit text shows but changes nothing; its commit is typed.
    QInputMethodEvent preedit(QString::fromUtf8("\xE3\x81\xAB"), {});
    QApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(Text(), "ab " NICHI "cd\nnext");
    Commit(&view, QString::fromUtf8("\xE3\x81\xAB"));
    EXPECT_EQ(Marked(view), "ab " NICHI "\xE3\x81\xAB|cd\nnext");
}

}  // namespace
}  // namespace lum::test
