#pragma once
// What a document tells its watchers after each change of its text, and the interface a
// watcher implements. Every edit primitive, every undo and redo, and every load or
// emptying of the whole text is announced once, after the buffer changed, through one
// function of the document (CLumDoc::Announce). A watcher registers with the document
// (CLumDoc::AddWatcher) and keeps whatever it derives from the text in step with it: the
// views their carets, selections, top lines and bookmarks, a later index or marker its
// own positions.

#include <algorithm>
#include <cstdint>

#include "text/text_pos.h"

namespace lum {

class CLumDoc;

struct TextChange {
    enum class Source : std::uint8_t {
        Edit,       // an edit primitive called for a command
        Undo,       // an undo record replayed
        Redo,       // a redo record replayed
        WholeText,  // the whole text emptied, loaded or read again
    };

    // The bytes [pos, pos + removed) of the text before the change gave way to the bytes
    // [pos, pos + inserted) of the text after it. A change of the whole text runs from 0
    // over both lengths.
    TextPos pos = 0;
    std::int32_t removed = 0;
    std::int32_t inserted = 0;
    Source source = Source::Edit;

    std::int32_t Delta() const { return inserted - removed; }
    bool IsReplay() const { return source == Source::Undo || source == Source::Redo; }
    bool IsWholeText() const { return source == Source::WholeText; }
    bool operator==(const TextChange&) const = default;
};

// One change that stands for two in a row, first and then second on the text first left
// behind, for a watcher that takes changes in batches: the stretch from the lower start
// to the higher end, told as replaced. Bytes in it that neither change touched count as
// replaced by themselves. Neither may be a change of the whole text.
inline TextChange Merged(const TextChange& first, const TextChange& second) {
    const TextPos start = std::min(first.pos, second.pos);
    const TextPos end = std::max(first.pos + first.inserted, second.pos + second.removed);
    const TextChange::Source source = first.source == second.source ? first.source : TextChange::Source::Edit;
    return {start, end - start - first.Delta(), end - start + second.Delta(), source};
}

class ITextWatcher {
public:
    // Called after every change of doc's text, the buffer already changed. A watcher may
    // read the text and unregister itself (or another watcher), but must not change it.
    virtual void OnTextChanged(const CLumDoc& doc, const TextChange& change) = 0;

protected:
    ~ITextWatcher() = default;
};

}  // namespace lum
