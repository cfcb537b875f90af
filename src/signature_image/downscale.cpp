/*
 * Shrinks a picture by averaging, for each output pixel, the box of source pixels that it covers.
 * The source must have at least one row and one column, because each box reads at least one pixel.
 */
#include "signature_image/codec.hpp"

namespace folionix::signature_image {

Rgba downscale(const Rgba& image, std::uint32_t width, std::uint32_t height) {
    Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint64_t sw = image.width;
    const std::uint64_t sh = image.height;
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint64_t y0 = y * sh / height;
        // The boxes meet without gaps when shrinking: 5 rows to 2 gives rows 0-1 and 2-4. The max
        // keeps a box from being empty when the output is larger than the source, so n is never 0.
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
            // A fully transparent box has no weight to divide by and keeps the zeros from resize.
            // One opaque red and one clear pixel give red 65025 / 255 = 255 and alpha 255 / 2 =
            // 127.
            if (a > 0) {
                d[0] = static_cast<std::uint8_t>(r / a);
                d[1] = static_cast<std::uint8_t>(g / a);
                d[2] = static_cast<std::uint8_t>(b / a);
            }
            d[3] = static_cast<std::uint8_t>(a / n);
        }
    }
    return out;
}

}  // namespace folionix::signature_image
