/*
 * Turns runs of bytes into background fills, glyph batches and hex boxes, and paints them in an
 * order that keeps the text on top. Each run advances a pen across its characters, gathers what
 * falls in the visible span, then fills its background; a fill that cannot join the pending one
 * pushes that one out to the painter. Glyphs and boxes wait until the flush, so gathering them
 * before their own background is harmless. Marked text is built from up to three such runs laid
 * end to end.
 */
#include "display/painter.h"

#include <QGlyphRun>
#include <algorithm>

namespace lum {

RunPainter::RunPainter(QPainter& painter, const GlyphTable& glyphs, int rowHeight)
    : m_painter(painter), m_glyphs(glyphs), m_rowHeight(rowHeight) {}

// The painter and the glyph table are held by reference and used here once more, so both must
// outlive this object.
RunPainter::~RunPainter() { Flush(); }

void RunPainter::Fill(int left, int top, int right, int bottom, QColor color) {
    // A run wholly outside the visible span arrives here with its edges crossed, and is dropped.
    if (right <= left || bottom <= top)
        return;
    const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // QRect's right edge is inclusive: a fill of 0 to 10 has right() 9, so one starting at 10
    // joins it. An emptied pending rectangle has bottom() -1 below top() 0, which no real fill
    // matches, so its leftover colour does no harm.
    if (color == m_pendingColor && rect.top() == m_pendingFill.top() && rect.bottom() == m_pendingFill.bottom() &&
        rect.left() == m_pendingFill.right() + 1) {
        m_pendingFill.setRight(rect.right());
        return;
    }
    FlushFill();
    m_pendingFill = rect;
    m_pendingColor = color;
}

void RunPainter::FlushFill() {
    if (!m_pendingFill.isEmpty())
        m_painter.fillRect(m_pendingFill, m_pendingColor);
    m_pendingFill = QRect();
}

// The reference holds only until the next call, which may grow the vector. Slots from
// m_usedBatches on were emptied by Flush and are taken over by setting colour and font.
RunPainter::GlyphBatch& RunPainter::BatchFor(QColor color, int font) {
    for (std::size_t i = 0; i < m_usedBatches; ++i)
        if (m_batches[i].color == color && m_batches[i].font == font)
            return m_batches[i];
    if (m_usedBatches == m_batches.size())
        m_batches.emplace_back();
    GlyphBatch& batch = m_batches[m_usedBatches++];
    batch.color = color;
    batch.font = font;
    return batch;
}

void RunPainter::DrawHexBoxes() {
    if (m_boxes.empty())
        return;
    QFont small = m_glyphs.Font();
    small.setPixelSize(std::max(6, m_rowHeight * 11 / 20));
    m_painter.save();
    m_painter.setFont(small);
    m_painter.setBrush(Qt::NoBrush);
    for (const HexBox& box : m_boxes) {
        m_painter.setPen(box.color);
        // The pen adds a pixel at the right and bottom, so taking off two there leaves the same
        // one-pixel margin as at the left and top.
        m_painter.drawRect(box.cell.adjusted(1, 1, -2, -2));
        static constexpr char kHex[] = "0123456789ABCDEF";
        const char digits[] = {kHex[box.byte >> 4], kHex[box.byte & 15], 0};
        m_painter.drawText(box.cell, Qt::AlignCenter, QString::fromLatin1(digits));
    }
    m_painter.restore();
    m_boxes.clear();
}

void RunPainter::Flush() {
    // Backgrounds must go first, or they would cover the glyphs.
    FlushFill();
    for (std::size_t i = 0; i < m_usedBatches; ++i) {
        GlyphBatch& batch = m_batches[i];
        QGlyphRun run;
        run.setRawFont(m_glyphs.FontAt(batch.font));
        run.setGlyphIndexes(batch.indexes);
        run.setPositions(batch.positions);
        m_painter.setPen(batch.color);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        batch.indexes.clear();
        batch.positions.clear();
    }
    m_usedBatches = 0;
    DrawHexBoxes();
}

int RunPainter::TabbedTextOut(int x, int y, std::string_view text, int tabStop, int tabOrigin) {
    const int baseline = y + m_glyphs.Ascent();
    // Indexes, not pointers: a batch for another font may move the vector.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The text colour is fixed during a call, so the batch of font 0 is looked up just once.
    std::size_t primary = kNone;
    const bool utf8 = m_glyphs.Page() == CodePage::Utf8;
    int pen = x;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = 1;
        const GlyphTable::Shown shown = utf8 && byte >= 0x80
                                            ? m_glyphs.CharacterAt(text, i, length)
                                            : GlyphTable::Shown{m_glyphs.Glyph(byte), m_glyphs.Advance(byte), 0, false};
        // The pen moves on even past glyphs that are not drawn, which keeps later positions and
        // the returned width independent of the visible span.
        const int next = byte == '\t' ? GlyphTable::NextTabStop(pen, tabStop, tabOrigin) : pen + shown.advance;
        // A character of no width (the byte order mark) shows nothing.
        if (!m_glyphs.DrawsNothing(byte) && next > pen && next >= m_visibleLeft && pen < m_visibleRight) {
            if (shown.box) {
                m_boxes.push_back({QRect(pen, y, next - pen, m_rowHeight), m_text, byte});
            } else {
                std::size_t index = primary;
                if (shown.font != 0 || primary == kNone) {
                    index = static_cast<std::size_t>(&BatchFor(m_text, shown.font) - m_batches.data());
                    if (shown.font == 0)
                        primary = index;
                }
                m_batches[index].indexes.append(shown.glyph);
                m_batches[index].positions.append(QPointF(pen, baseline));
            }
        }
        pen = next;
        i += static_cast<std::size_t>(length);
    }
    Fill(std::max(x, m_visibleLeft), y, std::min(pen, m_visibleRight), y + m_rowHeight, m_back);
    return pen - x;
}

int DrawTextRun(RunPainter& dc, int x, int y, std::string_view text, std::int32_t first, std::int32_t last, int tabStop,
                int tabOrigin) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    // Without a usable range the whole run is drawn unmarked. A first equal to n passes, and then
    // marks nothing.
    if (first < 0 || last < 0 || last < first || first > n)
        return dc.TabbedTextOut(x, y, text, tabStop, tabOrigin);
    int w1 = 0;
    if (first > 0) {
        w1 = dc.TabbedTextOut(x, y, text.substr(0, static_cast<std::size_t>(first)), tabStop, tabOrigin);
        text.remove_prefix(static_cast<std::size_t>(first));
        // Makes last relative to the shortened text: in "abcdef" with 2..3 it becomes 1, so "cd"
        // is marked and "ef" follows.
        last -= first;
    }
    const QColor oldText = dc.TextColor();
    const QColor oldBack = dc.BackColor();
    dc.SetColors(dc.MarkedText(), dc.MarkedBack());
    const auto remaining = static_cast<std::int32_t>(text.size());
    // A selection reaching past the run is cut at its end: last 9 with 4 bytes remaining marks 4.
    const auto marked = static_cast<std::size_t>(std::min(last + 1, remaining));
    int w2 = dc.TabbedTextOut(x + w1, y, text.substr(0, marked), tabStop, tabOrigin);
    dc.SetColors(oldText, oldBack);
    int w3 = 0;
    // Guards substr, which throws when asked to start beyond the end; starting exactly at the end
    // gives an empty run of width 0.
    if (last < remaining)
        w3 = dc.TabbedTextOut(x + w1 + w2, y, text.substr(static_cast<std::size_t>(last) + 1), tabStop, tabOrigin);
    return w1 + w2 + w3;
}

}  // namespace lum
