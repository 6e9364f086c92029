#include "text/byte_shift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace lum {
namespace {

// Every byte tells where it started, so a piece put back one place off shows.
std::vector<char> Numbered(std::size_t size) {
    std::vector<char> bytes(size);
    std::uint32_t x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x);
    }
    return bytes;
}

struct ShiftCase {
    const char* name;
    std::size_t from;
    std::size_t n;
    std::ptrdiff_t distance;
};

class ByteShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ByteShiftTest, MovesAsMemmoveWould) {
    const ShiftCase c = GetParam();
    const std::size_t size = c.from + c.n + static_cast<std::size_t>(c.distance > 0 ? c.distance : 0) + 64;
    std::vector<char> expected = Numbered(size);
    std::vector<char> shifted = expected;
    std::memmove(expected.data() + c.from + c.distance, expected.data() + c.from, c.n);
    ShiftBytes(shifted.data(), c.from, c.n, c.distance);
    // Compared the cheap way first: a gtest diff of 100 MB would bury the message.
    ASSERT_TRUE(expected == shifted) << c.name;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The long runs are split over threads; the short ones, and distances too wide for their
// pieces, take one memmove.
const ShiftCase kShifts[] = {
    {"short_right", 100, 1000, 7},
    {"short_left", 100, 1000, -7},
    {"nothing", 10, 0, 5},
    {"long_right_by_a_typing_gap", 0, 96 * kMiB + 13, 512},
    {"long_left_by_a_typing_gap", 512, 96 * kMiB + 13, -512},
    {"long_right_by_a_full_gap", 5, 80 * kMiB + 1, static_cast<std::ptrdiff_t>(kMiB)},
    {"long_left_by_a_full_gap", kMiB + 3, 80 * kMiB + 1, -static_cast<std::ptrdiff_t>(kMiB)},
    {"long_right_by_an_odd_distance", 0, 64 * kMiB, 3 * 65536 + 1},
    {"long_by_a_distance_wider_than_its_pieces", 0, 40 * kMiB, static_cast<std::ptrdiff_t>(30 * kMiB)},
};

INSTANTIATE_TEST_SUITE_P(Shifts, ByteShiftTest, ::testing::ValuesIn(kShifts),
                         [](const ::testing::TestParamInfo<ShiftCase>& shift) {
                             return std::string(shift.param.name);
                         });

}  // namespace
}  // namespace lum
