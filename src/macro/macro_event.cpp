#include "macro/macro_event.h"

namespace lum {
namespace {

void Put16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t Get16(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }

}  // namespace

EventMsg MakeKeyEvent(std::uint16_t message, std::uint8_t virtualKey, std::uint8_t scanCode,
                      std::uint16_t repeatAndFlags, std::uint32_t time) {
    return {message, static_cast<std::uint16_t>(virtualKey | (scanCode << 8)), repeatAndFlags, time};
}

EventBytes EncodeEvent(const EventMsg& event) {
    EventBytes bytes{};
    Put16(&bytes[0], event.message);
    Put16(&bytes[2], event.paramL);
    Put16(&bytes[4], event.paramH);
    Put16(&bytes[6], static_cast<std::uint16_t>(event.time & 0xFFFF));
    Put16(&bytes[8], static_cast<std::uint16_t>(event.time >> 16));
    return bytes;
}

EventMsg DecodeEvent(const std::uint8_t* bytes) {
    EventMsg event;
    event.message = Get16(bytes);
    event.paramL = Get16(bytes + 2);
    event.paramH = Get16(bytes + 4);
    event.time = static_cast<std::uint32_t>(Get16(bytes + 6)) | (static_cast<std::uint32_t>(Get16(bytes + 8)) << 16);
    return event;
}

}  // namespace lum
