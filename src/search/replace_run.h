#pragma once
// One Replace all as it goes, for either kind of search: each replacement made through the
// document's primitives, told to a sink, counted, and the question whether to stop asked
// now and then.

#include <cstdint>
#include <functional>
#include <string_view>

#include "text/lum_doc.h"

namespace lum {

// One replacement, told right after it is made: the removed bytes from pos on gave way to
// the inserted ones.
using ReplaceEditSink = std::function<void(TextPos pos, std::int32_t removed, std::int32_t inserted)>;
// Asked between replacements and lines; true stops the run where it is.
using ReplaceCancelFn = std::function<bool()>;

class ReplaceRun {
public:
    ReplaceRun(CLumDoc& doc, const ReplaceEditSink& edited, const ReplaceCancelFn& cancelled)
        : m_doc(doc), m_edited(edited), m_cancelled(cancelled) {}

    // Puts text in place of the length bytes at at; the bytes inserted.
    std::int32_t Replace(TextPos at, std::int32_t length, std::string_view text);
    // Whether to stop: asks the cancel function every kStepsBetweenChecks calls, and keeps
    // the answer once it was yes.
    bool Cancelled();

    long Count() const { return m_count; }
    TextPos Last() const { return m_last; }
    bool WasCancelled() const { return m_wasCancelled; }

    static constexpr unsigned kStepsBetweenChecks = 256;

private:
    CLumDoc& m_doc;
    const ReplaceEditSink& m_edited;
    const ReplaceCancelFn& m_cancelled;
    long m_count = 0;
    TextPos m_last = kNoPos;
    unsigned m_untilCheck = 1;
    bool m_wasCancelled = false;
};

}  // namespace lum
