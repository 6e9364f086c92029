/*
 * Checks that LUM_ASSERT evaluates its condition once in checked builds and not at all in others,
 * using a counter that the condition itself raises. A failure must end the process with a message.
 */
#include "base/lum_assert.h"

#include <gtest/gtest.h>

namespace lum::test {
namespace {

int g_evaluated = 0;

bool Counted(bool value) {
    ++g_evaluated;
    return value;
}

TEST(LumAssert, HoldingConditionPassesAndIsEvaluatedOnlyWhenChecked) {
    g_evaluated = 0;
    LUM_ASSERT(Counted(true));
    EXPECT_EQ(g_evaluated, kChecksEnabled ? 1 : 0);
}

TEST(LumAssertDeathTest, FailedConditionNamesItselfFileAndLineInCheckedBuilds) {
    if constexpr (!kChecksEnabled) {
        g_evaluated = 0;
        LUM_ASSERT(Counted(false));  // compiled out: neither evaluated nor fatal
        EXPECT_EQ(g_evaluated, 0);
    } else {
        // The macro stands on the next line, hence the 1 added.
        const int line = __LINE__ + 1;
        EXPECT_DEATH(LUM_ASSERT(1 + 1 == 3),
                     "lum_assert_test\\.cpp:" + std::to_string(line) + ": assertion failed: 1 \\+ 1 == 3");
    }
}

}  // namespace
}  // namespace lum::test
