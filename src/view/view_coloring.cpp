// Which colours a view paints by: the keyword scanner for C and C++ (as the design has
// it), the document's grammar for the other languages and, with "C/C++: full colouring",
// for C and C++ too. The grammar's colours belong to the document and are shared by all
// its views; a finished parse repaints them all.

#include <QApplication>
#include <QMetaObject>
#include <map>

#include "display/file_language.h"
#include "platform/user_interface.h"
#include "settings/app_settings.h"
#include "syntax/doc_coloring.h"
#include "syntax/grammar_table.h"
#include "syntax/language_grammar.h"
#include "view/doc_views.h"
#include "view/lum_view.h"

namespace lum {
namespace {

// The first line is read for a "#!" only this far.
constexpr TextPos kShebangBytes = 256;

struct SharedColoring {
    Language language = Language::Plain;
    std::int64_t sizeLimit = 0;
    std::weak_ptr<DocColoring> coloring;
};

std::map<const CLumDoc*, SharedColoring>& SharedColorings() {
    static std::map<const CLumDoc*, SharedColoring> shared;
    return shared;
}

void TellNote(DocColoring& coloring) {
    if (coloring.TakeNewNote())
        Ui().ShowStatus(coloring.Note());
}

// On the views' thread, after a parse ended: its colours in, every view repainted.
void TakeParse(const std::weak_ptr<DocColoring>& link) {
    const std::shared_ptr<DocColoring> coloring = link.lock();
    if (coloring == nullptr || !coloring->Poll())
        return;
    for (CLumView* view : DocViews::ViewsOf(&coloring->Doc()))
        view->RepaintAll();
    TellNote(*coloring);
}

std::shared_ptr<DocColoring> MakeColoring(CLumDoc& doc, Language language, std::int64_t sizeLimit) {
    const GrammarPackage& grammar = *GrammarOf(language);
    ColoringSetup setup;
    setup.language = grammar.language();
    setup.query = grammar.highlights;
    setup.languageName = FactsOf(language).name;
    setup.splitCppKeywords = SplitsCppKeywords(language);
    setup.firstPatternWins = grammar.firstPatternWins;
    setup.sizeLimitBytes = sizeLimit;
    // The worker may finish before the pointer is set; its call runs only after this returns.
    auto link = std::make_shared<std::weak_ptr<DocColoring>>();
    auto coloring = std::make_shared<DocColoring>(doc, setup, [link] {
        QMetaObject::invokeMethod(
            qApp, [link] { TakeParse(*link); }, Qt::QueuedConnection);
    });
    *link = coloring;
    TellNote(*coloring);
    return coloring;
}

std::shared_ptr<DocColoring> ShareColoring(CLumDoc& doc, Language language) {
    const std::int64_t sizeLimit = std::int64_t{g_appSettings.m_colorSizeLimitMB} << 20;
    SharedColoring& entry = SharedColorings()[&doc];
    std::shared_ptr<DocColoring> coloring = entry.coloring.lock();
    if (coloring == nullptr || entry.language != language || entry.sizeLimit != sizeLimit) {
        coloring = MakeColoring(doc, language, sizeLimit);
        entry = {language, sizeLimit, coloring};
    }
    return coloring;
}

Language LanguageOfDoc(const CLumDoc& doc) {
    const TextBuffer& text = doc.Buffer();
    const TextPos end = std::min(text.Length(), kShebangBytes);
    const TextPos lineFeed = text.FindForward(0, end, '\n');
    const std::string firstLine = text.GetText(0, lineFeed < 0 ? end : lineFeed);
    return LanguageOfFile(doc.PathName(), firstLine);
}

bool ColouredByGrammar(Language language) {
    if (GrammarOf(language) == nullptr)
        return false;
    const bool cFamily = language == Language::C || language == Language::Cpp;
    return !cFamily || g_appSettings.m_fullCColoring;
}

}  // namespace

void CLumView::ChooseTreeColoring() {
    std::shared_ptr<DocColoring> coloring;
    if (g_appSettings.m_colorMode && !m_doc.PathName().empty()) {
        const Language language = LanguageOfDoc(m_doc);
        if (ColouredByGrammar(language))
            coloring = ShareColoring(m_doc, language);
    }
    const bool hadColoring = m_treeColoring != nullptr;
    m_treeColoring = std::move(coloring);
    if (m_treeColoring != nullptr)
        m_syntaxColor = true;
    else if (hadColoring)
        m_syntaxColor = g_appSettings.m_colorMode && PathIsCSource();
    // Entries of documents whose colours are gone say nothing any more.
    std::erase_if(SharedColorings(), [](const auto& entry) { return entry.second.coloring.expired(); });
}

std::string CLumView::ColoringPaneText() const {
    if (m_treeColoring == nullptr)
        return {};
    std::string text(m_treeColoring->Setup().languageName);
    if (!m_treeColoring->Note().empty())
        text += ", plain";
    return text;
}

}  // namespace lum
