#pragma once
// The journal event record of a keyboard macro, as it is kept in memory and in ".mac" files:
// 10 bytes, little-endian, one record after another with nothing around them.
//
//   offset 0  uint16  message number (WM_KEYDOWN 256, WM_KEYUP 257, WM_COMMAND 273, mouse
//                     messages 512 up)
//   offset 2  uint16  first parameter  (keys: virtual-key code, scan code in the high byte;
//                     commands: the command id)
//   offset 4  uint16  second parameter (keys: repeat count and flags)
//   offset 6  uint32  time stamp in milliseconds

#include <array>
#include <cstddef>
#include <cstdint>

namespace lum {

inline constexpr std::size_t kEventRecordSize = 10;

inline constexpr std::uint16_t kWmKeyDown = 256;
inline constexpr std::uint16_t kWmKeyUp = 257;
inline constexpr std::uint16_t kWmSysKeyDown = 260;
inline constexpr std::uint16_t kWmSysKeyUp = 261;
// A key that gave a command is kept as the command, so that a macro does the same whichever
// keymap plays it.
inline constexpr std::uint16_t kWmCommand = 273;
inline constexpr std::uint16_t kWmMouseMove = 512;
inline constexpr std::uint16_t kWmRButtonDblClk = 518;
inline constexpr std::uint16_t kWmMButtonDown = 519;

struct EventMsg {
    std::uint16_t message = 0;
    std::uint16_t paramL = 0;
    std::uint16_t paramH = 0;
    std::uint32_t time = 0;

    bool operator==(const EventMsg&) const = default;

    std::uint8_t VirtualKey() const { return static_cast<std::uint8_t>(paramL & 0xFF); }
    std::uint8_t ScanCode() const { return static_cast<std::uint8_t>(paramL >> 8); }
    bool IsKey() const { return message >= kWmKeyDown && message <= kWmSysKeyUp; }
};

using EventBytes = std::array<std::uint8_t, kEventRecordSize>;

// A key record as the journal holds it.
EventMsg MakeKeyEvent(std::uint16_t message, std::uint8_t virtualKey, std::uint8_t scanCode,
                      std::uint16_t repeatAndFlags, std::uint32_t time);

EventBytes EncodeEvent(const EventMsg& event);
EventMsg DecodeEvent(const std::uint8_t* bytes);  // reads exactly kEventRecordSize bytes

// Mouse moves and left- and right-button messages (512 .. 518) are never recorded.
inline bool IsUnrecordedMouseMessage(std::uint16_t message) {
    return message >= kWmMouseMove && message <= kWmRButtonDblClk;
}

}  // namespace lum
