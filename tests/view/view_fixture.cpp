/*
 * Turns short strings into view states and key events, and view states back into strings, so that
 * tests can be written as readable text. Markers for caret and selection are parsed into positions
 * and printed again from a live view; key names become Qt events. ViewTest resets the global
 * options around each test and shows real windows on one shared document, so an edit through one
 * view concerns the others. The remaining helpers recompute lines and columns independently of the
 * view, or compare the pixels on the screen with a fresh painting.
 */
#include "view_fixture.h"

#include <QScreen>
#include <QTest>
#include <climits>
#include <map>

#include "settings/palette.h"
#include "text/utf8.h"

namespace lum::test {

// A marker stands for the position the next character will get and takes up no room itself:
// "a[|b]c" gives the text "abc", caret and selection start 1 and selection end 2. The three marker
// characters can therefore not be part of the text.
MarkedText ParseMarked(std::string_view marked) {
    MarkedText result;
    bool caretSeen = false;
    for (char c : marked) {
        const auto here = static_cast<TextPos>(result.text.size());
        if (c == '|') {
            result.caret = here;
            caretSeen = true;
        } else if (c == '[') {
            result.selStart = here;
        } else if (c == ']') {
            result.selEnd = here;
        } else {
            result.text += c;
        }
    }
    if (!caretSeen)
        result.caret = 0;
    return result;
}

// In a UTF-8 document a character of several bytes takes its columns (two when wide).
std::int32_t ColumnByHand(std::string_view text, std::size_t pos, int tab, bool utf8) {
    // Goes back to the character behind the previous line break, or to the start of the text, and
    // counts forward from there. Columns start at 1.
    std::size_t lineStart = pos;
    while (lineStart > 0 && text[lineStart - 1] != '\n')
        --lineStart;
    std::int64_t column = 1;
    for (std::size_t i = lineStart; i < pos;) {
        // With a tab length of 4, a tab at column 3 leads to 5 and one at column 5 leads to 9. The
        // integer division rounds down to the last stop before the length is added.
        if (text[i] == '\t') {
            // Tab stops lie at columns 1, 1 + tab, 1 + 2 tab, ...
            column = (column - 1) / tab * tab + tab + 1;
            ++i;
        } else if (utf8) {
            const utf8::Char ch = utf8::DecodeAt(text, i);
            column += utf8::Columns(ch);
            i += static_cast<std::size_t>(ch.length);
        } else {
            column += 1;
            ++i;
        }
    }
    // The sum is kept in 64 bits and capped, so a huge tab length or line cannot wrap round to a
    // negative column.
    return static_cast<std::int32_t>(std::min<std::int64_t>(column, INT32_MAX));
}

// The counterpart of ParseMarked. An empty or unset selection prints no brackets, and the fixed
// order of the three checks gives "[|" for a caret at the start of the selection and "|]" for one
// at its end.
std::string Marked(const CLumView& view) {
    const TextBuffer& buffer = view.GetDocument().Buffer();
    std::string text = buffer.GetText(0, buffer.Length());
    const bool selection = view.SelStart() >= 0 && view.SelEnd() >= 0 && view.SelStart() != view.SelEnd();
    std::string out;
    // Runs one step past the last character so that markers at the very end of the text are
    // printed too.
    for (TextPos p = 0; p <= static_cast<TextPos>(text.size()); ++p) {
        if (selection && p == view.SelStart())
            out += '[';
        if (p == view.CaretPos())
            out += '|';
        if (selection && p == view.SelEnd())
            out += ']';
        if (p < static_cast<TextPos>(text.size()))
            out += text[static_cast<std::size_t>(p)];
    }
    return out;
}

namespace {

struct KeyName {
    const char* name;
    Qt::Key key;
    const char* text;
};

// Names are compared exactly, including case. The keypad entries share their key codes with the
// main keys; PressKey adds the keypad modifier that tells them apart.
constexpr KeyName kKeyNames[] = {
    {"Left", Qt::Key_Left, ""},       {"Right", Qt::Key_Right, ""},    {"Up", Qt::Key_Up, ""},
    {"Down", Qt::Key_Down, ""},       {"Home", Qt::Key_Home, ""},      {"End", Qt::Key_End, ""},
    {"PgUp", Qt::Key_PageUp, ""},     {"PgDn", Qt::Key_PageDown, ""},  {"Tab", Qt::Key_Tab, "\t"},
    {"Return", Qt::Key_Return, "\r"}, {"Esc", Qt::Key_Escape, "\x1b"}, {"Backspace", Qt::Key_Backspace, "\b"},
    {"Del", Qt::Key_Delete, "\x7f"},  {"Ins", Qt::Key_Insert, ""},     {"F1", Qt::Key_F1, ""},
    {"F2", Qt::Key_F2, ""},           {"F3", Qt::Key_F3, ""},          {"F5", Qt::Key_F5, ""},
    {"F6", Qt::Key_F6, ""},           {"F11", Qt::Key_F11, ""},        {"F12", Qt::Key_F12, ""},
    {"KP+", Qt::Key_Plus, "+"},       {"KP-", Qt::Key_Minus, "-"},     {"KPHome", Qt::Key_Home, ""},
};

// sendEvent delivers at once and straight to the target, whether it has the focus or not, so both
// events have been handled on return.
void Send(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

// Accepts three forms: text in single quotes typed character by character, a name from the table,
// or a single character. The last two may carry prefixes, so "C-S-F3" means Ctrl+Shift+F3.
void PressKey(QWidget* target, std::string_view keyName) {
    if (keyName.size() >= 2 && keyName.front() == '\'' && keyName.back() == '\'') {
        for (char c : keyName.substr(1, keyName.size() - 2)) {
            const QString text = QString::fromLatin1(&c, 1);
            const QChar upper = text.at(0).toUpper();
            // Qt's codes for letters and digits are those of the upper-case characters. For other
            // characters the code is unknown and the event's text has to do the work.
            Send(target, upper.isLetterOrNumber() ? static_cast<Qt::Key>(upper.unicode()) : Qt::Key_unknown,
                 text.at(0).isUpper() ? Qt::ShiftModifier : Qt::NoModifier, text);
        }
        return;
    }
    Qt::KeyboardModifiers mods;
    // Takes off one prefix per round. The size check leaves at least one character for the key, so
    // "C--" is Ctrl and minus. A prefix letter other than C or S counts as Alt.
    while (keyName.size() > 2 && keyName[1] == '-') {
        mods |= keyName[0] == 'C' ? Qt::ControlModifier : keyName[0] == 'S' ? Qt::ShiftModifier : Qt::AltModifier;
        keyName.remove_prefix(2);
    }
    for (const KeyName& name : kKeyNames) {
        if (keyName == name.name) {
            if (keyName.substr(0, 2) == "KP")
                mods |= Qt::KeypadModifier;
            Qt::Key key = name.key;
            // Qt reports Shift+Tab as a key of its own, so a plain Tab with Shift would not match
            // what a real keyboard sends.
            if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
                key = Qt::Key_Backtab;
            Send(target, key, mods, (mods & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : QString(name.text));
            return;
        }
    }
    // What is not in the table must be a single character. A misspelt name fails the test here and
    // sends nothing.
    ASSERT_EQ(keyName.size(), 1u) << "unknown key " << keyName;
    const char letter = keyName[0];
    const auto key = static_cast<Qt::Key>(QChar(letter).toUpper().unicode());
    QString text;
    // Ctrl with a letter carries the control character as its text: "C-z" gives 0x5A - 0x40 =
    // 0x1A. Alt gives no text, so the view cannot take it for typing.
    if (mods & Qt::ControlModifier)
        text = QChar(static_cast<char16_t>(QChar(letter).toUpper().unicode() - '@'));
    else if (!(mods & Qt::AltModifier))
        text = QString(QChar(letter));
    Send(target, key, mods, text);
}

void PressKeys(QWidget* target, const std::vector<std::string>& keyNames) {
    for (const std::string& keyName : keyNames)
        PressKey(target, keyName);
}

// The options are globals and would otherwise carry over from one test to the next. A flash time
// of 0 stops the cursor from blinking, which would make screen comparisons depend on the moment.
ViewTest::ViewTest() {
    g_options = COptions();
    g_appSettings = CLumAppSettings();
    QApplication::setCursorFlashTime(0);
}

ViewTest::~ViewTest() {
    // The views go first, while the document and the options they work with are still in place.
    views.clear();
    g_options = COptions();
    g_appSettings = CLumAppSettings();
}

// Handling an event can post further ones, such as a repaint after a layout change, so the queue
// is worked off three times.
void ViewTest::Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

CLumView& ViewTest::Open(std::string_view text, const std::string& path, QSize size) {
    // The text is put in before the view exists, so the view starts with it and needs no update.
    // The document is shared: a second Open would replace the text under the views already there.
    EXPECT_TRUE(doc.Buffer().Assign(text));
    if (!path.empty())
        doc.SetPathName(path);
    return AddView(size);
}

CLumView& ViewTest::AddView(QSize size) {
    // Views are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    views.push_back(std::make_unique<CLumView>(doc));
    CLumView& view = *views.back();
    view.OnInitialUpdate();
    view.resize(size);
    view.show();
    // Until the window system has exposed the window, grabbing its pixels or relying on its focus
    // gives no dependable result.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
    Settle();
    return view;
}

void ViewTest::SetMarked(CLumView& view, std::string_view marked) {
    MarkedText parsed = ParseMarked(marked);
    ASSERT_TRUE(doc.Buffer().Assign(parsed.text));
    // The buffer was replaced directly, so the view has to drop what it knew of the old text
    // before it is given positions in the new one. This call reaches the given view alone.
    view.OnUpdate(nullptr, kHintEmptied, nullptr);
    view.SetCaretAndSelection(parsed.caret, parsed.selStart, parsed.selEnd);
    Settle();
}

// Checks the caret line and column that the view reports against a fresh count from the text, and
// that the top position is a line start. Call it after an edit to catch values that were not moved
// along.
void ViewTest::ExpectConsistent(const CLumView& view) const {
    const TextBuffer& buffer = doc.Buffer();
    EXPECT_EQ(view.CaretLine(), buffer.CountLineBreaks(0, view.CaretPos()) + 1) << Marked(view);
    EXPECT_EQ(view.CaretColumn(),
              ColumnByHand(Text(), static_cast<std::size_t>(view.CaretPos()), TabLength(), buffer.IsUtf8()))
        << Marked(view);
    EXPECT_EQ(view.TopPos(), buffer.LineStartOf(view.TopPos()));
}

QImage ViewTest::Grab(CLumView& view) {
    Settle();
    return view.viewport()->grab().toImage();
}

QImage ViewTest::Screen(CLumView& view) { return ScreenOf(view.viewport()); }

// Reads what the window really shows, unlike Grab, which has the widget painted again. The window
// is grabbed by its top-level id, so the widget's corner is first converted to window coordinates.
QImage ViewTest::ScreenOf(QWidget* widget) {
    Settle();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    const QPixmap shown = widget->screen()->grabWindow(widget->window()->winId(), origin.x(), origin.y(),
                                                       widget->width(), widget->height());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

// A pixel that differs from a fresh painting is one the widget failed to repaint. Rows are
// searched from the top; (-1, -1) means the two images differ in size and cannot be compared.
std::optional<QPoint> ViewTest::FirstStalePixel(QWidget* widget) {
    const QImage shown = ScreenOf(widget);
    const QImage fresh = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != fresh.size())
        return QPoint(-1, -1);
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

void ViewTest::ExpectScreenCurrent(CLumView& view, const std::string& what) {
    if (const std::optional<QPoint> stale = FirstStalePixel(view.viewport())) {
        ADD_FAILURE() << what << ": the screen is stale at x " << stale->x() << ", y " << stale->y() << " (text row "
                      << stale->y() / view.LineHeight() << ")\n"
                      << Marked(view);
    }
    QWidget* gutter = GutterOf(view);
    // The gutter is a widget of its own and can be out of date when the text is not. A hidden one
    // has nothing on the screen to compare.
    if (gutter->isHidden())
        return;
    if (const std::optional<QPoint> stale = FirstStalePixel(gutter)) {
        ADD_FAILURE() << what << ": the gutter is stale at x " << stale->x() << ", y " << stale->y() << " (row "
                      << stale->y() / view.LineHeight() << ")\n"
                      << Marked(view);
    }
}

QWidget* ViewTest::GutterOf(CLumView& view) {
    auto* gutter = view.findChild<QWidget*>("lineGutter");
    EXPECT_NE(gutter, nullptr);
    return gutter;
}

std::vector<QColor> ViewTest::RowPixels(const QImage& image, const CLumView& view, int row, int x0, int x1) {
    std::vector<QColor> pixels;
    // Samples along the middle of the row: with a line height of 16, row 2 is read at y = 40. x0
    // is included and x1 is not, and both are limited to the image.
    const int y = row * view.LineHeight() + view.LineHeight() / 2;
    for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
        pixels.push_back(image.pixelColor(x, y));
    return pixels;
}

QColor ViewTest::SlotColor(ColorSlotIndex slot) {
    const Rgb rgb = g_appSettings.m_colors[static_cast<std::size_t>(slot)].rgb;
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Smoothed glyph edges are mixtures of text and background colour, so an exact comparison would
// miss them. Each pixel is measured along the line from back to want: t is the share of want in
// it, and the remainder is its distance from that line.
bool AnyPixelNear(const std::vector<QColor>& pixels, QColor want, QColor back) {
    const double wr = want.red() - back.red();
    const double wg = want.green() - back.green();
    const double wb = want.blue() - back.blue();
    const double length2 = wr * wr + wg * wg + wb * wb;
    // Equal colours give no line to measure along, and t would be a division by zero.
    if (length2 == 0)
        return false;
    for (const QColor& p : pixels) {
        const double dr = p.red() - back.red();
        const double dg = p.green() - back.green();
        const double db = p.blue() - back.blue();
        const double t = (dr * wr + dg * wg + db * wb) / length2;
        const double er = dr - t * wr;
        const double eg = dg - t * wg;
        const double eb = db - t * wb;
        // With black wanted on white, a grey of 128 has t of about 0.5 and no remainder, so it
        // counts. Pure red has t of about 0.67 but lies far more than 30 off the line and does
        // not.
        if (t >= 0.33 && er * er + eg * eg + eb * eb <= 30.0 * 30.0)
            return true;
    }
    return false;
}

}  // namespace lum::test
