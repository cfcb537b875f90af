// The pixel forms the picture files store, each made in one pass into a new buffer.
#include <algorithm>

#include <fmt/format.h>

#include "engine/picture_encoders.hpp"

namespace folionix::engine {

std::vector<std::uint8_t> straight_alpha(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            out[i + c] = static_cast<std::uint8_t>(std::min(255u, (out[i + c] * 255u + a / 2) / a));
        }
    }
    return out;
}

std::vector<std::uint8_t> rgb_on_white(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 3) {
        const unsigned lift = 255u - rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            out[o + c] = static_cast<std::uint8_t>(std::min(255u, rgba[i + c] + lift));
        }
    }
    return out;
}

std::optional<std::string> pixel_buffer_problem(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> pixels) {
    if (width == 0 || height == 0)
        return "the picture is empty";
    // width × height fits in 64 bits, four times that may not: compare with a quarter first.
    const std::uint64_t count = std::uint64_t{width} * height;
    if (count > pixels.size() / 4 || count * 4 != pixels.size()) {
        return fmt::format("the picture's pixels don't match its size {} × {}", width, height);
    }
    return std::nullopt;
}

}  // namespace folionix::engine
