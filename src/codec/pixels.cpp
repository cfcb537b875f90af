// The pixel forms the picture files store and a decoded picture takes, each made in one pass
// into a new buffer.
#include <algorithm>

#include <fmt/format.h>

#include "codec/pixels.hpp"

namespace folionix::codec {

std::vector<std::uint8_t> straight_alpha(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
    // Alpha 0 would divide by zero, and at 255 the colours are already straight. For c = 64 and a
    // = 128 the result is (16320 + 64) / 128 = 128.
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // A colour above its alpha isn't valid premultiplied data but may still arrive: 200 at
            // alpha 100 would give 510, so it is held at 255.
            out[i + c] = static_cast<std::uint8_t>(std::min(255u, (out[i + c] * 255u + a / 2) / a));
        }
    }
    return out;
}

std::vector<std::uint8_t> rgb_on_white(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 3) {
        // The share of white that shows through: at alpha 128 it is 127, so a premultiplied 64
        // becomes 191.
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
    // The second test catches leftover bytes: 10 bytes for 2 × 1 pass the quarter test, but 8
    // isn't 10.
    if (count > pixels.size() / 4 || count * 4 != pixels.size()) {
        return fmt::format("the picture's pixels don't match its size {} × {}", width, height);
    }
    return std::nullopt;
}

// Each result pixel averages its own block of source pixels, and the blocks meet without gaps when
// shrinking.
Rgba downscale(const Rgba& image, std::uint32_t width, std::uint32_t height) {
    Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint64_t sw = image.width;
    const std::uint64_t sh = image.height;
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint64_t y0 = y * sh / height;
        // Five rows shrunk to two give blocks 0..2 and 2..5, ends excluded. The max keeps at least
        // one row in a block, so n is never 0 below.
        const std::uint64_t y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (std::uint64_t x = 0; x < width; ++x) {
            const std::uint64_t x0 = x * sw / width;
            const std::uint64_t x1 = std::max(x0 + 1, (x + 1) * sw / width);
            // Colours are averaged weighted by alpha so transparent pixels don't darken edges.
            std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (std::uint64_t sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = image.pixels.data() + (sy * sw + x0) * 4;
                for (std::uint64_t sx = x0; sx < x1; ++sx, p += 4) {
                    r += std::uint64_t{p[0]} * p[3];
                    g += std::uint64_t{p[1]} * p[3];
                    b += std::uint64_t{p[2]} * p[3];
                    a += p[3];
                    ++n;
                }
            }
            std::uint8_t* d = out.pixels.data() + (y * width + x) * 4;
            // With no alpha in the block there is no weight to divide by, and the colours stay at
            // the zeros resize put there.
            if (a > 0) {
                d[0] = static_cast<std::uint8_t>(r / a);
                d[1] = static_cast<std::uint8_t>(g / a);
                d[2] = static_cast<std::uint8_t>(b / a);
            }
            // Alpha is a plain average over all n pixels: one opaque and one clear pixel give 255
            // / 2 = 127, while the colour stays that of the opaque one.
            d[3] = static_cast<std::uint8_t>(a / n);
        }
    }
    return out;
}

}  // namespace folionix::codec
