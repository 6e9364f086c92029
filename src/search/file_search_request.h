#pragma once
// What a find in files is asked for and what it gives back: the request, the sink that
// takes its hits and is asked when to stop, and how the search ended. Both the search on
// the caller's thread and the pool of workers stand on these.

#include <optional>
#include <string>

#include "search/regex_syntax.h"
#include "search/search_hits.h"
#include "text/text_encoding.h"

namespace lum {

struct FindInFilesRequest {
    std::string searchText;
    std::string filePatterns;  // file patterns separated by blanks, matched with fnmatch
    std::string directories;   // separated by ";"; empty: the current directory, bare names
    bool ignoreCase = false;
    bool regularExpression = false;
    bool includeSubfolders = false;
    unsigned threads = 0;  // worker threads; 0: one per core the program may use
    // The encoding every file reads in when the profile forces one; else each file's bytes
    // decide, as when a document is loaded.
    std::optional<TextEncoding> encoding = std::nullopt;
    RegexSyntax syntax = RegexSyntax::Classic;  // of the regular expression
};

class IFileSearchSink {
public:
    virtual ~IFileSearchSink() = default;
    // Before a file's hits are given, with its path below its directory of the list.
    virtual void OnSearching(const std::string& name) { (void)name; }
    // One hit, in the order of the search.
    virtual void OnHit(const FileSearchHit& hit) = 0;
    // Asked before every file and now and then (every few milliseconds) while the search
    // waits on its workers; true ends the search.
    virtual bool IsCancelled() { return false; }
    // Where a Perl pattern's match ran away, which ended the search: after the hits before
    // it, with the path of the file (as OnSearching had it) and the line number.
    virtual void OnRunaway(const std::string& name, long line) {
        (void)name;
        (void)line;
    }
};

enum class FileSearchOutcome {
    Completed,
    Cancelled,
    // The pattern is no valid regular expression: the search ended at the first line it
    // would have tested, and has shown nothing; the caller reports it.
    InvalidPattern,
    // A Perl pattern's match ran away (catastrophic backtracking) and ended the search,
    // where the sink's OnRunaway was told; the caller reports it.
    RunawayPattern,
};

}  // namespace lum
