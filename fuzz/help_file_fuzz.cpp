// A help file of any bytes: opening, the directory, the title tree and the help title
// never read outside the file, every title handed out is non-empty, and the index the
// help window shows agrees with a walk over the same tree.
// Input: the word to look up on the first line, the help file's bytes after it.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "outline_help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    SplitInput input = SplitAtLineFeed(AsText(data, size));
    const std::string path = WriteInputFile("help.hlp", input.rest);
    const int messagesBefore = MessagesShown();

    lum::HelpIndex index = lum::ReadHelpIndex(path, input.head);
    FUZZ_CHECK(MessagesShown() == messagesBefore);  // the caller reports, not the reader
    lum::HelpFile file;
    const lum::HelpFile::OpenStatus status = file.Open(path);
    FUZZ_CHECK(status != lum::HelpFile::OpenStatus::CannotOpen);
    if (status != lum::HelpFile::OpenStatus::Ok) {
        FUZZ_CHECK(index.status == lum::HelpIndex::Status::NotHelpFile);
        return 0;
    }
    const std::optional<std::uint32_t> tree = file.FindInternalFile("|TTLBTREE");
    if (!tree) {
        FUZZ_CHECK(index.status == lum::HelpIndex::Status::NoTitleTree);
        return 0;
    }
    std::vector<std::string> mentioning;
    file.VisitTopicTitles(*tree, [&](std::string_view title) {
        FUZZ_CHECK(!title.empty());
        if (lum::TitleMentionsWord(title, input.head))
            mentioning.emplace_back(title);
        return true;
    });
    FUZZ_CHECK(index.status == lum::HelpIndex::Status::Ok);
    FUZZ_CHECK(file.ReadHelpTitle() == index.helpTitle);
    FUZZ_CHECK(index.topics == mentioning);
    return 0;
}
