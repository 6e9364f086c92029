// What man writes for a page, any bytes: the decoded page keeps no control character but
// line feed and tab, its runs are never empty and change style or link from one to the
// next, every link names a page and is written in the text it covers, and text that needs
// no decoding comes back as it was (so decoding the plain text again changes nothing).

#include <string>

#include "fuzz_support.h"
#include "outline_help/man_page_text.h"

namespace {

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }

bool NeedsNoDecoding(std::string_view text) {
    for (char c : text)
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The covered text with the formatter's U+2010 hyphens read as "-".
std::string AsName(std::string_view shown) {
    std::string name;
    for (std::size_t i = 0; i < shown.size();) {
        if (shown.substr(i, 3) == "\xe2\x80\x90") {
            name += '-';
            i += 3;
        } else {
            name += shown[i++];
        }
    }
    return name;
}

// The text of consecutive runs that carry link: one or more copies of the reference.
void CheckLinkText(const std::string& text, const std::string& link) {
    const std::string name = AsName(text);
    FUZZ_CHECK(!name.empty() && name.size() % link.size() == 0);
    for (std::size_t at = 0; at < name.size(); at += link.size())
        FUZZ_CHECK(name.compare(at, link.size(), link) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    const std::string_view formatted = AsText(data, size);
    const lum::ManPageText page = lum::DecodeManOutput(formatted);
    const std::string plain = page.Plain();
    FUZZ_CHECK(NeedsNoDecoding(plain));
    if (NeedsNoDecoding(formatted))
        FUZZ_CHECK(plain == formatted);
    FUZZ_CHECK(lum::DecodeManOutput(plain).Plain() == plain);

    std::string linked;
    for (std::size_t i = 0; i < page.runs.size(); ++i) {
        const lum::ManRun& run = page.runs[i];
        FUZZ_CHECK(!run.text.empty());
        FUZZ_CHECK(run.style <= (lum::kManBold | lum::kManUnderline));
        if (i > 0)
            FUZZ_CHECK(run.style != page.runs[i - 1].style || run.link != page.runs[i - 1].link);
        if (!run.link.empty()) {
            std::string name, section;
            FUZZ_CHECK(lum::SplitManReference(run.link, name, section));
            linked += run.text;
        }
        const bool linkEnds = i + 1 == page.runs.size() || page.runs[i + 1].link != run.link;
        if (!run.link.empty() && linkEnds) {
            CheckLinkText(linked, run.link);
            linked.clear();
        }
    }
    return 0;
}
