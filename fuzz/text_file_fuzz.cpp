// A document loaded from any file: the buffer holds together, a text read without
// conversion saves back to the same bytes, so does one whose every line feed came with
// its carriage return, and whatever was saved loads again as the same text.

#include <string>

#include "fuzz_support.h"
#include "settings/options.h"
#include "text/lum_doc.h"

namespace {

// Every LF preceded by CR (so that text mode writing puts back exactly what it read).
bool AllLineFeedsCrLf(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    return true;
}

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
    // Every byte is text, a Ctrl+Z too.
    if (doc.IsUnixFile() || AllLineFeedsCrLf(bytes))
        FUZZ_CHECK(saved == bytes);

    lum::CLumDoc again;
    FUZZ_CHECK(again.OnOpenDocument(copy));
    FUZZ_CHECK(Text(again) == loaded);
    return 0;
}
