/*
 * Runs one search for the dialog and turns its outcome into a message, a result to show, or
 * neither. Empty fields are refused before any file is touched. During the search a collector
 * formats hits into the global g_searchResults and forwards progress and cancel questions to the
 * caller's functions. What is left to show is decided by the collector's own count of hits, not by
 * the length of that global list.
 */
#include "search/file_search_command.h"

#include "platform/platform_paths.h"
#include "platform/user_interface.h"
#include "search/line_test.h"
#include "search/pattern_report.h"

namespace lum {
namespace {

struct MessageText {
    FileSearchMessageId id;
    const char* text;
};

constexpr MessageText kMessages[] = {
    {FileSearchMessageId::NoSearchText, "You must specify a search pattern"},
    {FileSearchMessageId::NoFilePatterns, "You specified no files to search in"},
    {FileSearchMessageId::NoMatches, "The search for this regular pattern found\nno matches in the specified files."},
};

// Collects the hit lines into g_searchResults and passes progress on to the dialog.
class ResultsCollector final : public IFileSearchSink {
public:
    ResultsCollector(const std::function<void(const std::string&)>& onSearching, const std::function<bool()>& cancelled)
        : m_onSearching(onSearching), m_cancelled(cancelled) {}

    void OnSearching(const std::string& name) override {
        // Calling an empty std::function throws, so both callbacks are tested before use; without
        // a cancel function the search is never cancelled.
        if (m_onSearching)
            m_onSearching(name);
    }
    void OnHit(const FileSearchHit& hit) override {
        g_searchResults.push_back(FormatHitLine(hit));
        ++m_hits;
    }
    bool IsCancelled() override { return m_cancelled && m_cancelled(); }
    void OnRunaway(const std::string& name, long line) override {
        m_runawayAt = "line " + std::to_string(line) + " of " + name;
    }
    // The hits so far; g_searchResults may have been handed on meanwhile.
    std::size_t Hits() const { return m_hits; }
    const std::string& RunawayAt() const { return m_runawayAt; }

private:
    std::size_t m_hits = 0;
    std::string m_runawayAt;
    // References, not copies: the functions passed to the constructor must outlive the collector.
    const std::function<void(const std::string&)>& m_onSearching;
    const std::function<bool()>& m_cancelled;
};

void Tell(FileSearchMessageId id) { ShowMessage(FileSearchMessage(id), MessageIcon::Exclamation); }

}  // namespace

const char* FileSearchMessage(FileSearchMessageId id) {
    for (const MessageText& message : kMessages)
        if (message.id == id)
            return message.text;
    return "";
}

std::string FilePatternsForBoxes(bool cAndCpp, bool headers) {
    std::string fileMasks;
    if (cAndCpp)
        fileMasks = kDefaultFilePatterns;
    // The blank in front remains when this is the only box checked, giving " *.h";
    // SplitFilePatterns skips it. With neither box checked the result is empty, which
    // RunFileSearch refuses.
    if (headers)
        fileMasks += " *.h";
    return fileMasks;
}

std::string IncludeDirectoryField() {
    std::string field;
    // The separator goes only between entries, so "a" and "b" become "a;b", the form
    // SplitDirectoryList takes apart again.
    for (const std::string& directory : IncludeDirectories())
        field += (field.empty() ? "" : ";") + directory;
    return field;
}

FileSearchDialogResult RunFileSearch(const FindInFilesRequest& request,
                                     const std::function<void(const std::string&)>& onSearching,
                                     const std::function<bool()>& cancelled) {
    if (request.searchText.empty()) {
        Tell(FileSearchMessageId::NoSearchText);
        return FileSearchDialogResult::StayOpen;
    }
    if (request.filePatterns.empty()) {
        Tell(FileSearchMessageId::NoFilePatterns);
        return FileSearchDialogResult::StayOpen;
    }
    FileSearchOutcome outcome;
    std::size_t hits = 0;
    std::string runawayAt;
    {
        // The inner block ends the wait cursor before a message can appear. The collector goes
        // with it, so its count and runaway position are copied out first.
        WaitCursor wait;
        ResultsCollector collector(onSearching, cancelled);
        outcome = FindInFiles(request, collector);
        hits = collector.Hits();
        runawayAt = collector.RunawayAt();
    }
    if (outcome == FileSearchOutcome::InvalidPattern) {
        // FindInFiles returns only the outcome, so the test is built again from the same request
        // for its error text. An invalid pattern cannot have produced hits, and nothing is lost by
        // returning here.
        ReportInvalidPattern(MakeLineTest(request).ErrorText());
        return FileSearchDialogResult::StayOpen;
    }
    // The hits before a runaway match are shown, as after a Cancel.
    if (outcome == FileSearchOutcome::RunawayPattern)
        ReportRunawayPattern(runawayAt);
    // This holds for cancelled and runaway searches too, whose earlier hits are still worth
    // showing.
    if (hits > 0)
        return FileSearchDialogResult::ShowResults;
    // A cancelled search was the user's own doing; a runaway one has said why.
    if (outcome == FileSearchOutcome::Completed)
        Tell(FileSearchMessageId::NoMatches);
    return FileSearchDialogResult::StayOpen;
}

}  // namespace lum
