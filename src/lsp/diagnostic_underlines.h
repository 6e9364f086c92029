#pragma once
// The wavy underlines of a document's diagnostics in a view: a piece per screen row of
// each range in sight, in the colour of its severity (errors in one, everything else in
// the warnings' colour), a range of nothing over one character.

class QPainter;
class QRect;

namespace lum {

class CLumView;
class DiagnosticList;

void PaintUnderlines(const CLumView& view, const DiagnosticList& diagnostics, QPainter& painter, const QRect& clip);

}  // namespace lum
