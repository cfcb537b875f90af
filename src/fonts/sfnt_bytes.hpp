// Big-endian numbers of the tables an sfnt font program is made of.
#pragma once

#include <cstdint>

#include "cos/byte_buffer.hpp"

namespace folionix::fonts {

inline void put_u16(cos::Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void put_u32(cos::Bytes& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

}  // namespace folionix::fonts
