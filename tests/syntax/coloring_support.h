#pragma once
// What the colouring tests share: a document of a language's colours whose parses are
// waited for, and the class of every byte of a span.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "display/file_language.h"
#include "syntax/doc_coloring.h"
#include "text/lum_doc.h"

namespace lum::test {

// The setup the program uses for language (its grammar and query).
ColoringSetup SetupFor(Language language);

class ColouredDoc {
public:
    explicit ColouredDoc(std::string_view text);
    void Colour(const ColoringSetup& setup);

    // Takes parses in until the colours are settled; false when that takes over 30 s.
    bool WaitUntilSettled();
    // The classes of the bytes [from, to).
    std::vector<SyntaxClass> Classes(TextPos from, TextPos to);
    // The one class of every byte of the first span equal to what after offset from, or
    // a description of the mixture.
    std::string ClassOf(std::string_view what, std::size_t from = 0);

    CLumDoc doc;
    std::unique_ptr<DocColoring> coloring;

private:
    std::mutex m_mutex;
    std::condition_variable m_parsed;
    int m_pending = 0;
};

std::string ClassName(SyntaxClass syntaxClass);
std::string ReadSample(const std::string& name);

}  // namespace lum::test
