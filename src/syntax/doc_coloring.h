#pragma once
// The colours of one document by its language's grammar, for every view of it and its
// printing. It follows the document's changes as a watcher: each change goes to the parse
// worker as the bytes that changed and shifts the tree that is shown, so the colours move
// with the text at once and come right with the next parse. Until the first parse is in,
// the text is plain. Colours are asked for a stretch at a time (Prepare), then line by
// line (LineRuns).
//
// A text above the size limit is not parsed; a grammar the library refuses, a damaged
// query, or a parse that runs out of time or memory leave the document plain. Each says
// so once through Note().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/syntax_scanner.h"
#include "syntax/parse_worker.h"
#include "text/text_change.h"

struct TSLanguage;
struct TSTree;

namespace lum {

class CLumDoc;
class HighlightQuery;

enum class ColoringState : std::uint8_t {
    Waiting,  // the first parse is under way
    Coloured,
    TooLarge,        // above the size limit, not parsed
    GrammarRefused,  // the library does not read the grammar
    QueryDamaged,    // the highlight query does not compile
    TimedOut,        // the last parse ran out of time
    OutOfMemory,     // the last parse ran out of memory
};

struct ColoringSetup {
    const TSLanguage* language = nullptr;
    std::string_view query;
    std::string_view languageName;  // for the note: "Python"
    bool splitCppKeywords = false;
    bool firstPatternWins = false;
    std::int64_t sizeLimitBytes = std::int64_t{32} << 20;
    ParseLimits limits;
};

class DocColoring final : public ITextWatcher {
public:
    // onParsed is called from the worker thread when a parse ended; it must post a call
    // of Poll() to the document's thread and nothing else.
    DocColoring(CLumDoc& doc, const ColoringSetup& setup, std::function<void()> onParsed);
    ~DocColoring();
    DocColoring(const DocColoring&) = delete;
    DocColoring& operator=(const DocColoring&) = delete;

    // Takes a finished parse in; true when the colours changed (the views repaint).
    bool Poll();

    CLumDoc& Doc() const { return m_doc; }
    const ColoringSetup& Setup() const { return m_setup; }
    ColoringState State() const { return m_state; }
    // Whether the colours are final for the text as it stands: the last parse saw every
    // change, or none will come (the document stays plain).
    bool Settled() const { return m_state != ColoringState::Waiting && m_shifts.empty(); }
    // What the status bar says about the colours: empty while all is well.
    std::string Note() const;
    // Whether the note is new since the last call (it is shown once).
    bool TakeNewNote();

    // Colours the bytes [from, to) of the text for the LineRuns calls that follow.
    void Prepare(TextPos from, TextPos to);
    // The runs of the line [lineStart, lineStart + length) of the text, in text offsets,
    // joined giving the whole line; plain where nothing is known.
    void LineRuns(TextPos lineStart, std::int32_t length, std::vector<SyntaxRun>& runs);

    void OnTextChanged(const CLumDoc& doc, const TextChange& change) override;

private:
    void StartOver();
    void SetState(ColoringState state);

    CLumDoc& m_doc;
    ColoringSetup m_setup;
    std::unique_ptr<HighlightQuery> m_query;
    std::string m_queryError;
    std::unique_ptr<ParseWorker> m_worker;
    ColoringState m_state = ColoringState::Waiting;
    bool m_noteShown = false;

    // A change as the shown tree takes it: bytes only, the tree's rows and columns are
    // not read here.
    struct Shift {
        std::uint64_t generation = 0;
        std::uint32_t pos = 0;
        std::uint32_t removed = 0;
        std::uint32_t inserted = 0;
    };
    void ShiftTree(TSTree* tree, const Shift& shift) const;

    // The tree shown: the last parse's, shifted by every change since.
    TreeHandle m_tree;
    std::uint64_t m_generation = 0;  // changes of the text so far
    std::vector<Shift> m_shifts;     // the changes the last parse taken in had not seen

    // The colours of the stretch last prepared.
    TextPos m_preparedFrom = 0;
    TextPos m_preparedTo = 0;
    std::uint64_t m_preparedGeneration = ~std::uint64_t{0};
    std::vector<SyntaxClass> m_classes;
};

}  // namespace lum
