/*
 * Resizes an RGBA picture in two passes that share one builder of weight tables. line_taps works
 * out, for each output position, which input samples count and how much; triangle_resize applies
 * one such table across the rows into a float buffer and a second one down the columns of that
 * buffer, rounding to bytes at the end.
 */
#include "engine/camera/triangle_resize.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace folionix::engine::camera {
namespace {

// One output sample's reach into the input line: the first input index and its weights.
struct Taps {
    std::uint32_t first = 0;
    std::vector<float> weights;
};

// The taps of every output sample of a line of `in` samples resampled to `out`.
std::vector<Taps> line_taps(std::uint32_t in, std::uint32_t out) {
    // Both counts must be at least 1. Going from 4 samples to 2, the first centre is 1 and the
    // reach 2, so samples 0 to 2 weigh 0.75, 0.75 and 0.25, or about 0.43, 0.43 and 0.14 after
    // division by 1.75.
    const float ratio = static_cast<float>(in) / static_cast<float>(out);
    const float scale = std::max(ratio, 1.0f);  // the triangle widens as the line shrinks
    std::vector<Taps> taps(out);
    for (std::uint32_t o = 0; o < out; ++o) {
        const float centre = (static_cast<float>(o) + 0.5f) * ratio;
        const auto left = static_cast<std::uint32_t>(
            std::clamp(std::floor(centre - scale), 0.0f, static_cast<float>(in - 1)));
        // The end is exclusive and at least left + 1, so an output sample has at least one tap.
        const auto right = static_cast<std::uint32_t>(std::clamp(
            std::ceil(centre + scale), static_cast<float>(left + 1), static_cast<float>(in)));
        Taps& t = taps[o];
        t.first = left;
        float sum = 0;
        for (std::uint32_t i = left; i < right; ++i) {
            const float d = std::abs((static_cast<float>(i) + 0.5f - centre) / scale);
            const float w = d < 1 ? 1 - d : 0;
            t.weights.push_back(w);
            sum += w;
        }
        // Dividing by the sum keeps a flat area at its value, also at the borders where part of
        // the triangle is cut off.
        if (sum > 0)
            for (float& w : t.weights) w /= sum;
    }
    return taps;
}

}  // namespace

codec::Rgba triangle_resize(const codec::Rgba& image, std::uint32_t width, std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    codec::Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.assign(std::uint64_t{width} * height * 4, 0);
    const std::uint32_t iw = image.width, ih = image.height;
    // A picture without pixels or with too few bytes gives a fully transparent result of the
    // requested size; it must leave before line_taps, whose in - 1 would wrap for zero.
    if (iw == 0 || ih == 0 || image.pixels.size() < std::uint64_t{iw} * ih * 4) return out;
    // Rows: every input row resampled to the new width, kept unrounded.
    const std::vector<Taps> across = line_taps(iw, width);
    std::vector<float> rows(std::uint64_t{width} * ih * 4);
    for (std::uint32_t y = 0; y < ih; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Taps& t = across[x];
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (std::size_t k = 0; k < t.weights.size(); ++k)
                    v += t.weights[k] * image.pixels[(std::uint64_t{y} * iw + t.first + k) * 4 + c];
                rows[(std::uint64_t{y} * width + x) * 4 + c] = v;
            }
        }
    // Columns, rounded to bytes at the end.
    const std::vector<Taps> down = line_taps(ih, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const Taps& t = down[y];
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (std::size_t k = 0; k < t.weights.size(); ++k)
                    v += t.weights[k] * rows[((t.first + k) * std::uint64_t{width} + x) * 4 + c];
                out.pixels[(std::uint64_t{y} * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
            }
    }
    return out;
}

}  // namespace folionix::engine::camera
