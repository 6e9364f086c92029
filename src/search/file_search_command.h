#pragma once
// What the File Search dialog does beyond its controls: the file patterns its check boxes give,
// and its OK, which checks the values, searches into g_searchResults with the wait cursor,
// and tells the user when there is nothing to show.

#include <functional>
#include <string>

#include "search/file_search.h"

namespace lum {

// String resources of find in files.
enum class FileSearchMessageId { NoSearchText = 57645, NoFilePatterns = 57646, NoMatches = 32834 };
const char* FileSearchMessage(FileSearchMessageId id);

inline constexpr const char* kDefaultFilePatterns = "*.c *.cpp";
inline constexpr const char* kAllFilesPattern = "*.*";

// The file patterns after ".C .CPP" or ".H" was clicked: "*.c *.cpp" for the first, " *.h"
// appended for the second.
std::string FilePatternsForBoxes(bool cAndCpp, bool headers);

// The Directory field after "$INCLUDE": the include directories joined by ";" (INCLUDE may
// separate them with ":" here, which the field does not).
std::string IncludeDirectoryField();

enum class FileSearchDialogResult {
    StayOpen,     // a message was shown (or the search was cancelled without hits)
    ShowResults,  // there were hits (those not yet handed on in g_searchResults): show them, close
};

// OK of the dialog. onSearching receives the name shown after "Searching:" before each file;
// cancelled is asked between pieces of work. Both may be empty.
FileSearchDialogResult RunFileSearch(const FindInFilesRequest& request,
                                     const std::function<void(const std::string&)>& onSearching = {},
                                     const std::function<bool()>& cancelled = {});

}  // namespace lum
