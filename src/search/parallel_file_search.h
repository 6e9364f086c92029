#pragma once
// The files of a find in files searched on a pool of worker threads. Each worker reads
// whole files with its own line test and keeps their hits; the caller's thread hands them
// to the sink file by file in the order of the list, so the hits are exactly those of one
// search after the other. Workers run a bounded number of files ahead of the sink and
// stop while the hits waiting for it pass a bound, so the memory held stays small.

#include <functional>

#include "search/file_search.h"
#include "search/search_file_list.h"

namespace lum {

// Fills list with the files to search, calling listed whenever it added some (which takes
// them out of list.m_files) and asking stopped now and then; the roots must stay in list.
using ListFilesFn = std::function<void(SearchFileList& list, const std::function<void()>& listed,
                                       const std::function<bool()>& stopped)>;

// Lists on a thread of its own while the workers search the files listed so far. The
// pattern must be valid. Cancelling stops the workers within one block of a file.
FileSearchOutcome SearchFilesInParallel(const FindInFilesRequest& request, unsigned threads, IFileSearchSink& sink,
                                        const ListFilesFn& listFiles);

}  // namespace lum
