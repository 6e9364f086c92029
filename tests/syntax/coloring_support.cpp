/*
 * Drives a document's colouring to its end and turns the result into something a test can compare.
 * Colour starts a DocColoring whose callback only counts and signals; WaitUntilSettled sleeps on
 * that signal and calls Poll on the test's own thread. Classes then spreads the runs out to one
 * entry per byte, and ClassOf folds these into a short text. Colour must come before the other
 * calls, since it creates the coloring they use.
 */
#include "coloring_support.h"

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>

#include "syntax/grammar_table.h"
#include "syntax/language_grammar.h"

namespace lum::test {

ColoringSetup SetupFor(Language language) {
    ColoringSetup setup;
    const GrammarPackage* grammar = GrammarOf(language);
    // A language without a grammar gets the setup as default-constructed, with none of the fields
    // below filled in.
    if (grammar == nullptr)
        return setup;
    setup.language = grammar->language();
    setup.query = grammar->highlights;
    setup.languageName = FactsOf(language).name;
    setup.splitCppKeywords = SplitsCppKeywords(language);
    setup.firstPatternWins = grammar->firstPatternWins;
    return setup;
}

ColouredDoc::ColouredDoc(std::string_view text) { doc.Buffer().Assign(text); }

void ColouredDoc::Colour(const ColoringSetup& setup) {
    coloring = std::make_unique<DocColoring>(doc, setup, [this] {
        std::lock_guard lock(m_mutex);
        ++m_pending;
        m_parsed.notify_one();
    });
}

bool ColouredDoc::WaitUntilSettled() {
    // One deadline covers the whole wait, however many parses arrive before the colours settle.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!coloring->Settled()) {
        std::unique_lock lock(m_mutex);
        // The count keeps a signal that came before the wait began: the predicate is then true at
        // once.
        if (!m_parsed.wait_until(lock, deadline, [this] { return m_pending > 0; }))
            return false;
        m_pending = 0;
        // Poll runs without the mutex, so the callback can take it meanwhile.
        lock.unlock();
        coloring->Poll();
    }
    return true;
}

std::vector<SyntaxClass> ColouredDoc::Classes(TextPos from, TextPos to) {
    coloring->Prepare(from, to);
    std::vector<SyntaxRun> runs;
    coloring->LineRuns(from, to - from, runs);
    std::vector<SyntaxClass> classes;
    for (const SyntaxRun& run : runs)
        classes.insert(classes.end(), run.length, run.syntaxClass);
    return classes;
}

std::string ClassName(SyntaxClass syntaxClass) {
    // The class's value is the index, so the names must stand in the order of SyntaxClass.
    static constexpr std::array<const char*, kSyntaxClassCount> kNames = {
        "Plain",  "CKeyword", "CppKeyword", "Preprocessor", "Comment",  "String",
        "Number", "Type",     "Function",   "Constant",     "Operator",
    };
    return kNames[static_cast<std::size_t>(syntaxClass)];
}

std::string ColouredDoc::ClassOf(std::string_view what, std::size_t from) {
    const std::string text = doc.Buffer().GetText(0, doc.Buffer().Length());
    const std::size_t at = text.find(what, from);
    if (at == std::string::npos)
        return "(not in the text)";
    const auto start = static_cast<TextPos>(at);
    const std::vector<SyntaxClass> classes = Classes(start, start + static_cast<TextPos>(what.size()));
    std::string names;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // A name is added only where the class changes: String, String, Plain gives
        // "String+Plain".
        if (i == 0 || classes[i] != classes[i - 1])
            names += (names.empty() ? "" : "+") + ClassName(classes[i]);
    }
    return names;
}

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(LUM_SAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace lum::test
