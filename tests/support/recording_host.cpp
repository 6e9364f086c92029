/*
 * Searches the recorded calls by whole Call values, so what, name and value must all match.
 */
#include "support/recording_host.h"

#include <algorithm>

namespace lum::test {

int RecordingHost::Hints(int hint) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), Call{"Update", {}, hint}));
}

bool RecordingHost::Has(const Call& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

}  // namespace lum::test
