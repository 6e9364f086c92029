// A document loaded from any file: the buffer holds together, the file saves back to the
// same bytes whatever line ends it mixes, and whatever was saved loads again as the same
// text.

#include <string>

#include "fuzz_support.h"
#include "settings/options.h"
#include "text/lum_doc.h"

namespace {

std::string Text(const lum::CLumDoc& doc) {
    const lum::TextBuffer& buffer = doc.Buffer();
    std::string text;
    for (lum::TextPos p = 0; p < buffer.Length(); ++p)
        text += static_cast<char>(buffer.CharAt(p));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    lum::g_options.m_backup = false;
    const std::string_view bytes = AsText(data, size);
    const std::string path = WriteInputFile("text.c", bytes);
    lum::CLumDoc doc;
    FUZZ_CHECK(doc.OnOpenDocument(path));
    FUZZ_CHECK(doc.Buffer().CheckInvariants());
    const std::string loaded = Text(doc);

    const std::string copy = WorkFolder() + "/copy.c";
    FUZZ_CHECK(doc.OnSaveDocument(copy));
    const std::string saved = ReadBack(copy);
    // Every byte is text, a Ctrl+Z too, and every line keeps its own line end.
    FUZZ_CHECK(saved == bytes);
    FUZZ_CHECK(doc.LineEndMarks().FitsText(doc.Buffer()));

    lum::CLumDoc again;
    FUZZ_CHECK(again.OnOpenDocument(copy));
    FUZZ_CHECK(Text(again) == loaded);
    return 0;
}
