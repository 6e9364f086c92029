#pragma once
// Every allocation of tree-sitter is counted, so that a parse that grows past its memory
// limit is stopped like one that runs out of time: the bytes a thread's parse allocates
// are summed, and once the sum passes the limit the parser's cancellation flag is raised.
// The parser checks the flag every few steps and gives up; nothing is refused to it, so
// it never meets a failed allocation.

#include <cstddef>
#include <cstdint>

namespace lum {

// The bytes tree-sitter holds at this moment, over all threads.
std::int64_t TreeSitterBytes();

// Installs the counting allocator; to be called before the first call of tree-sitter, as
// every class of this folder does in its constructor. Calling it again does nothing.
void UseCountingAllocator();

// The memory limit of the parses of the thread that makes it, while it lives. cancel is the
// flag given to the parser (ts_parser_set_cancellation_flag), raised
// through std::atomic_ref as the parser reads it atomically.
class ParseBudget {
public:
    ParseBudget(std::int64_t limitBytes, std::size_t& cancel);
    ~ParseBudget();
    ParseBudget(const ParseBudget&) = delete;
    ParseBudget& operator=(const ParseBudget&) = delete;

    bool Exceeded() const;
};

}  // namespace lum
