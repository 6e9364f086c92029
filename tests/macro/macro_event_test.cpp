/*
 * Checks how an event is packed into bytes and unpacked again, how a key event holds its two
 * codes, and which mouse messages count as unrecorded.
 */
#include "macro/macro_event.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(MacroEvent, TenBytesLittleEndian) {
    EventMsg event{0x0100, 0x1E41, 0x0001, 0x12345678};
    EventBytes bytes = EncodeEvent(event);
    // Three 16-bit values and one of 32 bits, 2 + 2 + 2 + 4 = 10 bytes, each with its low byte
    // first: 0x1E41 becomes 41 1E.
    EventBytes expected = {0x00, 0x01, 0x41, 0x1E, 0x01, 0x00, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodeEvent(bytes.data()), event);
}

TEST(MacroEvent, ExtremeValuesRoundTrip) {
    // Values with the top bit set would come back changed if a byte were widened with its sign.
    for (EventMsg event : {EventMsg{0, 0, 0, 0}, EventMsg{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF},
                           EventMsg{0x8000, 0x0080, 0x8001, 0x80000001}}) {
        EventBytes bytes = EncodeEvent(event);
        EXPECT_EQ(DecodeEvent(bytes.data()), event);
    }
}

TEST(MacroEvent, KeyRecordFields) {
    EventMsg key = MakeKeyEvent(kWmKeyUp, 0x41, 0x1E, 1, 500);
    // The scan code goes in the high byte and the virtual key in the low one.
    EXPECT_EQ(key.paramL, 0x1E41);
    EXPECT_EQ(key.VirtualKey(), 0x41);
    EXPECT_EQ(key.ScanCode(), 0x1E);
    EXPECT_TRUE(key.IsKey());
    EXPECT_FALSE((EventMsg{kWmMouseMove, 0, 0, 0}.IsKey()));
}

TEST(MacroEvent, UnrecordedMouseMessagesAre512To518) {
    // Tries both sides of each edge: 511 and the middle button message, 519, lie just outside the
    // range.
    struct Case {
        std::uint16_t message;
        bool unrecorded;
    } cases[] = {
        {kWmKeyDown, false},     {511, false}, {512, true},  {513, true}, {515, true}, {518, true},
        {kWmMButtonDown, false}, {520, false}, {521, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnrecordedMouseMessage(c.message), c.unrecorded) << c.message;
}

}  // namespace
}  // namespace lum
