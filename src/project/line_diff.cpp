#include "project/line_diff.h"

#include "project/git_handles.h"

namespace lum {
namespace {

int TakeHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
    static_cast<std::vector<DiffHunk>*>(payload)->push_back(
        {static_cast<std::int32_t>(hunk->old_start), static_cast<std::int32_t>(hunk->old_lines),
         static_cast<std::int32_t>(hunk->new_start), static_cast<std::int32_t>(hunk->new_lines)});
    return 0;
}

}  // namespace

std::vector<DiffHunk> DiffLines(std::string_view before, std::string_view after) {
    std::vector<DiffHunk> hunks;
    if (before == after)
        return hunks;
    git::Library library;
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    options.context_lines = 0;
    options.interhunk_lines = 0;
    // A NUL byte makes no file binary here: the document is text whatever it holds.
    options.flags = GIT_DIFF_FORCE_TEXT | GIT_DIFF_INDENT_HEURISTIC;
    // The size past which libgit2 would call a buffer binary: none.
    options.max_size = -1;
    git_diff_buffers(before.data(), before.size(), nullptr, after.data(), after.size(), nullptr, &options, nullptr,
                     nullptr, TakeHunk, nullptr, &hunks);
    return hunks;
}

}  // namespace lum
