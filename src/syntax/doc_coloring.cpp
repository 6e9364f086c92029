/*
 * Keeps a syntax tree in step with a document and turns it into runs of colour per line.
 * OnTextChanged numbers each change, shifts the shown tree and sends the worker the new bytes;
 * Poll takes a result back and replays the changes that parse had not seen. Prepare then fills
 * m_classes for a stretch and LineRuns cuts it into runs, preparing the line itself when it lies
 * outside that stretch. m_generation ties these together: it orders changes against parses and
 * tells whether the prepared colours still belong to the text.
 */
#include "syntax/doc_coloring.h"

#include <tree_sitter/api.h>

#include <algorithm>

#include "syntax/highlight_query.h"
#include "text/lum_doc.h"

namespace lum {
namespace {

std::string TextOf(const TextBuffer& text, TextPos from, TextPos to) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(to - from));
    text.ForEachRun(from, to, [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

}  // namespace

// Registers as a watcher only after both the grammar and the query are accepted. On either failure
// m_worker is null and no change arrives, so OnTextChanged and StartOver use m_worker without a
// test, while Poll, which is called from outside, has to check it.
DocColoring::DocColoring(CLumDoc& doc, const ColoringSetup& setup, std::function<void()> onParsed)
    : m_doc(doc), m_setup(setup) {
    bool accepted = false;
    m_worker = std::make_unique<ParseWorker>(setup.language, setup.limits, std::move(onParsed), accepted);
    if (!accepted) {
        m_worker.reset();
        SetState(ColoringState::GrammarRefused);
        return;
    }
    m_query = HighlightQuery::Compile(setup.language, setup.query, {setup.splitCppKeywords, setup.firstPatternWins},
                                      m_queryError);
    if (m_query == nullptr) {
        m_worker.reset();
        SetState(ColoringState::QueryDamaged);
        return;
    }
    m_doc.AddWatcher(*this);
    StartOver();
}

DocColoring::~DocColoring() {
    if (m_worker != nullptr)
        m_doc.RemoveWatcher(*this);
    // The worker stops before the tree it may be copying from goes.
    m_worker.reset();
}

// Setting the same state again keeps the note marked as shown, so two timeouts in a row are
// reported once.
void DocColoring::SetState(ColoringState state) {
    if (state == m_state)
        return;
    m_state = state;
    m_noteShown = false;
}

std::string DocColoring::Note() const {
    const std::string name(m_setup.languageName);
    switch (m_state) {
    case ColoringState::Waiting:
    case ColoringState::Coloured: return {};
    case ColoringState::TooLarge:
        return name + ": not coloured, the file is larger than " + std::to_string(m_setup.sizeLimitBytes >> 20) + " MB";
    case ColoringState::GrammarRefused: return name + ": not coloured, its grammar does not load";
    case ColoringState::QueryDamaged: return name + ": not coloured, damaged highlight query (" + m_queryError + ")";
    case ColoringState::TimedOut: return name + ": not coloured, parsing took too long";
    case ColoringState::OutOfMemory: return name + ": not coloured, parsing ran out of memory";
    }
    return {};
}

bool DocColoring::TakeNewNote() {
    if (m_noteShown || Note().empty())
        return false;
    m_noteShown = true;
    return true;
}

void DocColoring::StartOver() {
    m_tree.reset();
    m_shifts.clear();
    ++m_generation;
    const TextBuffer& text = m_doc.Buffer();
    if (text.Length() > m_setup.sizeLimitBytes) {
        SetState(ColoringState::TooLarge);
        return;
    }
    SetState(ColoringState::Waiting);
    m_worker->SetText(TextOf(text, 0, text.Length()), m_generation);
}

// Replacing 3 bytes at 10 by 5 others gives start 10, old end 13 and new end 15.
void DocColoring::ShiftTree(TSTree* tree, const Shift& shift) const {
    TSInputEdit edit{};
    edit.start_byte = shift.pos;
    edit.old_end_byte = shift.pos + shift.removed;
    edit.new_end_byte = shift.pos + shift.inserted;
    edit.start_point = {0, edit.start_byte};
    edit.old_end_point = {0, edit.old_end_byte};
    edit.new_end_point = {0, edit.new_end_byte};
    ts_tree_edit(tree, &edit);
}

void DocColoring::OnTextChanged(const CLumDoc&, const TextChange& change) {
    // After TooLarge the worker has not been given the current text, so an edit has no base there;
    // starting over also picks the document up again once it has shrunk to the limit.
    if (change.IsWholeText() || m_state == ColoringState::TooLarge) {
        StartOver();
        return;
    }
    ++m_generation;
    const TextBuffer& text = m_doc.Buffer();
    if (text.Length() > m_setup.sizeLimitBytes) {
        StartOver();
        return;
    }
    const Shift shift{m_generation, static_cast<std::uint32_t>(change.pos), static_cast<std::uint32_t>(change.removed),
                      static_cast<std::uint32_t>(change.inserted)};
    // Before the first parse there is no tree to shift, yet the change is still recorded, so that
    // Poll can apply it to the tree that arrives.
    if (m_tree != nullptr)
        ShiftTree(m_tree.get(), shift);
    m_shifts.push_back(shift);
    m_worker->Edit({shift.pos, shift.removed, TextOf(text, change.pos, change.pos + change.inserted)}, m_generation);
}

bool DocColoring::Poll() {
    if (m_worker == nullptr)
        return false;
    std::optional<ParseResult> result = m_worker->TakeResult();
    if (!result)
        return false;
    // Changes the parse did not see yet are those after its generation.
    std::erase_if(m_shifts, [&](const Shift& shift) { return shift.generation <= result->generation; });
    if (result->outcome != ParseOutcome::Parsed) {
        m_tree.reset();
        SetState(result->outcome == ParseOutcome::TimedOut ? ColoringState::TimedOut : ColoringState::OutOfMemory);
        return true;
    }
    m_tree = std::move(result->tree);
    // With changes 5, 6 and 7 pending and a parse of generation 6, only 7 is left here to replay.
    for (const Shift& shift : m_shifts)
        ShiftTree(m_tree.get(), shift);
    SetState(ColoringState::Coloured);
    // The text's generation has not moved but the tree has, so the prepared colours are
    // invalidated by a number that m_generation does not reach.
    m_preparedGeneration = ~std::uint64_t{0};
    return true;
}

void DocColoring::Prepare(TextPos from, TextPos to) {
    const TextBuffer& text = m_doc.Buffer();
    from = std::clamp(from, TextPos{0}, text.Length());
    to = std::clamp(to, from, text.Length());
    if (m_preparedGeneration == m_generation && from >= m_preparedFrom && to <= m_preparedTo && m_tree != nullptr)
        return;
    m_preparedFrom = from;
    m_preparedTo = to;
    m_preparedGeneration = m_generation;
    if (m_tree == nullptr || m_query == nullptr) {
        m_classes.assign(static_cast<std::size_t>(to - from), SyntaxClass::Plain);
        return;
    }
    m_query->Colour(m_tree.get(), text, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), m_classes);
}

void DocColoring::LineRuns(TextPos lineStart, std::int32_t length, std::vector<SyntaxRun>& runs) {
    runs.clear();
    if (length <= 0)
        return;
    // The line must lie inside the text: Prepare clamps its range, but the loop below reads length
    // entries.
    if (m_preparedGeneration != m_generation || lineStart < m_preparedFrom || lineStart + length > m_preparedTo)
        Prepare(lineStart, lineStart + length);
    const auto base = static_cast<std::size_t>(lineStart - m_preparedFrom);
    std::size_t start = 0;
    const auto size = static_cast<std::size_t>(length);
    while (start < size) {
        const SyntaxClass syntaxClass = m_classes[base + start];
        std::size_t end = start + 1;
        while (end < size && m_classes[base + end] == syntaxClass)
            ++end;
        // Starts count from the line's first byte: classes A A A B give the runs {0, 3, A} and {3,
        // 1, B}.
        runs.push_back({start, end - start, syntaxClass});
        start = end;
    }
}

}  // namespace lum
