// Vertical and horizontal scrolling. The vertical thumb stands for a line index divided
// by m_vScrollScale, which keeps the scroll bar's values small for texts of any length;
// the horizontal thumb counts columns scrolled, 0..255, while the pixel offset itself has
// no right-hand limit. Scrolling by one line or column moves the pixels and repaints only
// the strip uncovered; page and thumb moves repaint the window.

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "view/line_gutter.h"
#include "view/lum_view.h"
#include "view/thumb_scroll_bar.h"

namespace lum {
namespace {

// Scroll bar actions and wheel turns become movement of the text here. A bar's actionTriggered
// signal reaches OnVScrollAction or OnHScrollAction, which translates it into a scroll code;
// OnVScroll or OnHScroll then changes m_topPos or m_hScroll, shifts or repaints the pixels, and
// ends by setting the thumb and the caret position. The wheel calls OnVScroll directly. Since
// OnVScroll works out its line index from the thumb and m_vScrollScale, the scale, the bar's range
// and the thumb have to fit one another.
constexpr int kVScrollLimit = 32767;
constexpr int kHScrollColumns = 255;
constexpr int kPageColumns = 5;
constexpr int kWheelLinesPerNotch = 3;
constexpr int kWheelNotch = 120;

}  // namespace

void CLumView::SetUpScrollBars() {
    // The bars are replaced before anything is set or connected, because the scroll area deletes
    // its former bar when it is given a new one.
    setVerticalScrollBar(new CThumbScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new CThumbScrollBar(Qt::Horizontal, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(0, kHScrollColumns);
    horizontalScrollBar()->setPageStep(kPageColumns);
    ResetVScrollRange();
    // actionTriggered reports actions on the bar, whereas a plain setValue() announces itself
    // through valueChanged, so the view's own thumb updates do not come back here as commands.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &CLumView::OnVScrollAction);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, &CLumView::OnHScrollAction);
}

void CLumView::ComputeVScrollScale() {
    // While wrapping, the bar counts rows instead of lines.
    const std::int64_t count = m_wrap ? WrapScrollRows() : Text().LineBreaks();
    while (count / m_vScrollScale > kVScrollLimit)
        m_vScrollScale *= 10;
}

// Both are asked after every change of the text, mostly without anything to change.
void CLumView::ResetVScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    if (m_wrap)
        ComputeVScrollScale();  // the estimate of the rows grows with the lines seen
    const int maximum = static_cast<int>((m_wrap ? WrapScrollRows() : Text().LineBreaks()) / m_vScrollScale);
    const int pageStep = std::max(1, RowsPerPage() / m_vScrollScale);
    if (bar->minimum() == 0 && bar->maximum() == maximum && bar->pageStep() == pageStep)
        return;
    QSignalBlocker block(bar);
    bar->setRange(0, maximum);
    bar->setPageStep(pageStep);
}

void CLumView::SetVThumb(int thumb) {
    if (verticalScrollBar()->value() == thumb)
        return;
    QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(thumb);
}

int CLumView::VThumb() const { return verticalScrollBar()->value(); }

void CLumView::SetVThumbToCaret() {
    if (m_wrap)
        SetVThumbWrapped(RowAt(m_caretPos), m_caretLine - 1);
    else
        SetVThumb((m_caretLine - 1) / m_vScrollScale);
}

// setValue() holds the thumb within 0..255, so it stays at 255 while m_hScroll goes on to the
// right.
void CLumView::SetHThumb(int thumb) {
    QSignalBlocker block(horizontalScrollBar());
    horizontalScrollBar()->setValue(thumb);
}

void CLumView::ScrollContents(int dx, int dy) {
    // The caret is part of the pixels: repaint where it was taken and where it belongs.
    viewport()->scroll(dx, dy);
    viewport()->update(CaretRect());
    viewport()->update(CaretRect().translated(dx, dy));
    // The caret's line moved with the pixels, and so do the gutter's rows.
    if (m_currentRowY >= 0) {
        m_currentRowY += dy;
        if (m_currentRowY < 0 || m_currentRowY >= ClientBottom())
            m_currentRowY = -1;
    }
    if (dy != 0 && !m_gutter->isHidden())
        m_gutter->scroll(0, dy);
}

// Qt emits actionTriggered when the slider position has changed but value() has not. OnVScroll can
// therefore still read the old thumb from value(), while a drag passes the new one from
// sliderPosition().
void CLumView::OnVScrollAction(int action) {
    QScrollBar* bar = verticalScrollBar();
    CaretWatch watch(*this);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: OnVScroll(VScrollCode::LineUp); break;
    case QAbstractSlider::SliderSingleStepAdd: OnVScroll(VScrollCode::LineDown); break;
    case QAbstractSlider::SliderPageStepSub: OnVScroll(VScrollCode::PageUp); break;
    case QAbstractSlider::SliderPageStepAdd: OnVScroll(VScrollCode::PageDown); break;
    case QAbstractSlider::SliderToMinimum: OnVScroll(VScrollCode::Top); break;
    case QAbstractSlider::SliderToMaximum: OnVScroll(VScrollCode::Bottom); break;
    case QAbstractSlider::SliderMove: OnVScroll(VScrollCode::ThumbTrack, bar->sliderPosition()); break;
    default: return;
    }
    // The bar applies its slider position after this signal: make it the view's thumb.
    bar->setSliderPosition(bar->value());
}

void CLumView::OnHScrollAction(int action) {
    QScrollBar* bar = horizontalScrollBar();
    CaretWatch watch(*this);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: OnHScroll(HScrollCode::LineLeft); break;
    case QAbstractSlider::SliderSingleStepAdd: OnHScroll(HScrollCode::LineRight); break;
    case QAbstractSlider::SliderPageStepSub: OnHScroll(HScrollCode::PageLeft); break;
    case QAbstractSlider::SliderPageStepAdd: OnHScroll(HScrollCode::PageRight); break;
    case QAbstractSlider::SliderMove: OnHScroll(HScrollCode::ThumbTrack, bar->sliderPosition()); break;
    default: return;
    }
    bar->setSliderPosition(bar->value());
}

void CLumView::OnVScroll(VScrollCode code, int thumb) {
    if (m_wrap) {
        OnVScrollWrapped(code, thumb);
        return;
    }
    const TextBuffer& text = Text();
    std::int64_t c = static_cast<std::int64_t>(verticalScrollBar()->value()) * m_vScrollScale;
    const int h = LineHeight();
    const int n = RowsPerPage();
    switch (code) {
    case VScrollCode::LineUp:
        if (m_topPos == 0) {
            c = 0;
            break;
        }
        ScrollContents(0, h);
        m_topPos = text.MoveLines(m_topPos, -1);
        viewport()->update(QRect(0, 0, ClientRight(), h));
        c -= 1;
        if (m_topPos == 0)
            c = 0;
        break;
    case VScrollCode::LineDown: {
        const TextPos old = m_topPos;
        m_topPos = text.MoveLines(m_topPos, 1);
        // At the last line the top stays, and so do the pixels.
        if (m_topPos != old)
            ScrollContents(0, -h);
        c += 1;
        break;
    }
    case VScrollCode::PageUp:
        if (m_topPos == 0) {
            c = 0;
            break;
        }
        m_topPos = text.MoveLines(m_topPos, -n);
        RepaintAll();
        c -= n;
        break;
    case VScrollCode::PageDown:
        m_topPos = text.MoveLines(m_topPos, n);
        RepaintAll();
        c += n;
        break;
    case VScrollCode::ThumbTrack: {
        const std::int64_t wanted = static_cast<std::int64_t>(thumb) * m_vScrollScale;
        m_topPos = text.MoveLines(m_topPos, static_cast<std::int32_t>(wanted - c));
        RepaintAll();
        c = wanted;
        break;
    }
    case VScrollCode::Top:
        if (m_topPos != 0) {
            m_topPos = 0;
            RepaintAll();
        }
        c = 0;
        break;
    case VScrollCode::Bottom:
        m_topPos = text.Length() == 0 ? 0 : text.LineStartOf(text.Length() - 1);
        RepaintAll();
        c = text.CountLineBreaks(0, m_topPos);
        break;
    case VScrollCode::ThumbPosition:
    case VScrollCode::EndScroll: break;
    }
    SetVThumb(static_cast<int>(c / m_vScrollScale));
    UpdateCaretPos();
}

void CLumView::OnHScroll(HScrollCode code, int thumb) {
    if (m_wrap)
        return;  // wrapped lines never reach past the window's edge
    int p = horizontalScrollBar()->value();
    const int w = CharWidth();
    switch (code) {
    case HScrollCode::LineLeft:
        if (m_hScroll != 0) {
            m_hScroll += w;
            p -= 1;
            ScrollContents(w, 0);
        }
        break;
    case HScrollCode::LineRight:
        m_hScroll -= w;
        p += 1;
        ScrollContents(-w, 0);
        break;
    case HScrollCode::PageLeft:
        if (m_hScroll != 0) {
            m_hScroll += kPageColumns * w;
            if (m_hScroll > 0) {
                m_hScroll = 0;
                RepaintAll();
            } else {
                ScrollContents(kPageColumns * w, 0);
            }
            p = std::max(p - kPageColumns, 0);
        }
        break;
    case HScrollCode::PageRight:
        m_hScroll -= kPageColumns * w;
        p += kPageColumns;
        ScrollContents(-kPageColumns * w, 0);
        break;
    case HScrollCode::ThumbTrack:
        m_hScroll = -thumb * w;
        p = thumb;
        RepaintAll();
        break;
    case HScrollCode::Other: break;
    }
    SetHThumb(p);
    UpdateCaretPos();
}

void CLumView::wheelEvent(QWheelEvent* event) {
    // Each notch of the wheel scrolls three lines, as line-up and line-down would.
    m_wheelRemainder += event->angleDelta().y();
    // One line takes 120 / 3 = 40 units. Smaller turns add up in m_wheelRemainder: two events of
    // 30 make 60, which scrolls one line and keeps 20 for the next event.
    const int unit = kWheelNotch / kWheelLinesPerNotch;
    CaretWatch watch(*this);
    while (m_wheelRemainder >= unit) {
        m_wheelRemainder -= unit;
        OnVScroll(VScrollCode::LineUp);
    }
    while (m_wheelRemainder <= -unit) {
        m_wheelRemainder += unit;
        OnVScroll(VScrollCode::LineDown);
    }
    event->accept();
}

}  // namespace lum
