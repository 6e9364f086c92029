#pragma once
// The files of a find in files searched on a pool of worker threads. Each worker reads
// whole files with its own line test and keeps their hits; the caller's thread hands them
// to the sink file by file in the order of the list, so the hits are exactly those of one
// search after the other. Workers run a bounded number of files ahead of the sink and
// stop while the hits waiting for it pass a bound, so the memory held stays small.

#include "search/file_search_request.h"
#include "search/search_file_list.h"

namespace lum {

// The pattern must be valid. Cancelling stops the workers within one block of a file.
FileSearchOutcome SearchFilesInParallel(const FindInFilesRequest& request, const SearchFileList& list, unsigned threads,
                                        IFileSearchSink& sink);

}  // namespace lum
