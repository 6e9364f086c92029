#pragma once
// The marks other features put beside a document's lines in the views' gutters: the lines
// changed since the last commit, a language server's errors and warnings, and whatever
// comes next. A feature registers a source with the document's GutterMarks
// (CLumDoc::Marks()); each view asks the sources for the marks of the lines it paints,
// and repaints the lines a source tells it changed. The marks are the source's own:
// it keeps them in step with the text (an ITextWatcher of the document, say) and calls
// Changed for the lines whose marks it moved, added or dropped.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "settings/palette.h"

namespace lum {

// How a mark is drawn in the gutter's mark column: a bar over the whole row, a wedge in
// the row's top corner (lines removed between this line and the one above), a dot in the
// row's middle. Marks of one line are drawn in this order, so a dot stands on a bar.
enum class GutterMarkKind : std::uint8_t { Bar, Wedge, Dot };

struct GutterMark {
    std::int32_t line = 1;  // counted from 1
    GutterMarkKind kind = GutterMarkKind::Bar;
    Rgb color;
    std::string note;  // shown as the gutter's tool tip over the mark; may be empty
};

class IGutterMarkSource {
public:
    // Appends the marks of the lines first..last (inclusive), in any order.
    virtual void MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const = 0;

protected:
    ~IGutterMarkSource() = default;
};

class IGutterMarksWatcher {
public:
    // The marks of the lines first..last may have changed.
    virtual void OnGutterMarksChanged(std::int32_t first, std::int32_t last) = 0;

protected:
    ~IGutterMarksWatcher() = default;
};

class GutterMarks {
public:
    // Changed(first, kToLastLine) says every line from first on.
    static constexpr std::int32_t kToLastLine = std::numeric_limits<std::int32_t>::max();

    // A source stays registered until it removes itself; adding it twice adds it once.
    void AddSource(IGutterMarkSource& source);
    void RemoveSource(IGutterMarkSource& source);
    void AddWatcher(IGutterMarksWatcher& watcher);
    void RemoveWatcher(IGutterMarksWatcher& watcher);

    // Every source's marks of the lines first..last, by line and, on one line, in the
    // order they are drawn.
    void MarksOfLines(std::int32_t first, std::int32_t last, std::vector<GutterMark>& out) const;
    bool HasSources() const { return !m_sources.empty(); }

    // A source's marks of the lines first..last changed: every watcher hears of it.
    void Changed(std::int32_t first, std::int32_t last) const;

private:
    std::vector<IGutterMarkSource*> m_sources;
    std::vector<IGutterMarksWatcher*> m_watchers;
};

}  // namespace lum
