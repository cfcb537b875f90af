#pragma once

// Small pictures made in place for the tests of XFA pictures.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace folionix::xfa::testing {

using Bytes = std::vector<std::uint8_t>;

// A GIF89a of at most four colours, each pixel coded after a clear code, so every code keeps
// three bits and no LZW table is needed. `transparent` adds a graphic control block.
inline Bytes make_gif(std::uint16_t width, std::uint16_t height,
                      const std::array<std::uint8_t, 12>& palette, const Bytes& indexes,
                      std::optional<std::uint8_t> transparent) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    auto le16 = [&](std::uint16_t v) {
        out.push_back(v & 0xFF);
        out.push_back(v >> 8);
    };
    le16(width);
    le16(height);
    out.insert(out.end(), {0x81, 0, 0});  // global table of 4 entries
    out.insert(out.end(), palette.begin(), palette.end());
    if (transparent)
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, *transparent, 0});
    out.push_back(0x2C);
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out.push_back(0);
    out.push_back(2);  // minimum code size: clear 4, end 5
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](std::uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.push_back(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::uint8_t index : indexes) {
        put(4);
        put(index);
    }
    put(5);
    if (count > 0)
        data.push_back(bits & 0xFF);
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), {0, 0x3B});
    return out;
}

}  // namespace folionix::xfa::testing
