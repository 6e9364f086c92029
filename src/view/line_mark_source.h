#pragma once
// The marks beside a document's lines that something outside the view keeps: the change
// marks of its repository. One source may be set for each document; every view of the
// document asks it for the lines it paints, and the source has them repainted when its
// marks change. The source leaves (set to none) before it or the document goes.

#include <cstdint>

#include "project/change_marks.h"

namespace lum {

class CLumDoc;

class ILineMarkSource {
public:
    virtual LineChange MarkOf(std::int32_t line) const = 0;

protected:
    ~ILineMarkSource() = default;
};

void SetLineMarkSource(const CLumDoc& doc, const ILineMarkSource* source);
const ILineMarkSource* LineMarkSourceOf(const CLumDoc& doc);
// Repaints the marks in every view of doc.
void RepaintLineMarks(const CLumDoc& doc);

}  // namespace lum
