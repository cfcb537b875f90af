/*
 * Evens out the lighting of a photographed page and whitens its paper. The paper's colour is
 * estimated per tile, raised where ink hides it, and smoothed. Then each pixel is divided by the
 * paper value interpolated at its place and stretched in contrast, by amounts that grow with the
 * strength. High strengths also remove specks, working on the cleaned result rather than the
 * input.
 */
#include "engine/camera/clean.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace folionix::engine::camera_clean {
namespace {

using Paper = std::array<float, 3>;

// A coarse grid of paper colours from 0 to 1, stored row by row.
struct Tiles {
    std::int64_t size = 8;
    std::int64_t cols = 1, rows = 1;
    std::vector<Paper> paper;

    // Indices outside the grid take the nearest border tile, so the filters and the interpolation
    // need no special case at the edges.
    const Paper& at(std::int64_t i, std::int64_t j) const {
        i = std::clamp<std::int64_t>(i, 0, cols - 1);
        j = std::clamp<std::int64_t>(j, 0, rows - 1);
        return paper[static_cast<std::size_t>(j * cols + i)];
    }
};

// The 90th percentile of each channel in each tile: the paper, not the ink on it.
Tiles estimate_paper(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height) {
    Tiles tiles;
    // A sixteenth of the shorter side, held to 8 to 128 pixels: a 1600 x 2400 photo gets tiles of
    // 100, in a grid of 16 x 24.
    tiles.size = std::clamp<std::int64_t>(std::min(width, height) / 16, 8, 128);
    // Rounded up, so a partial tile covers what is left over at the right; the rows do the same at
    // the bottom.
    tiles.cols = (width + tiles.size - 1) / tiles.size;
    tiles.rows = (height + tiles.size - 1) / tiles.size;
    tiles.paper.resize(static_cast<std::size_t>(tiles.cols * tiles.rows));
    for (std::int64_t j = 0; j < tiles.rows; ++j) {
        for (std::int64_t i = 0; i < tiles.cols; ++i) {
            std::array<std::array<std::uint32_t, 256>, 3> histogram{};
            const std::int64_t x1 = std::min<std::int64_t>((i + 1) * tiles.size, width);
            const std::int64_t y1 = std::min<std::int64_t>((j + 1) * tiles.size, height);
            std::uint64_t n = 0;
            for (std::int64_t y = j * tiles.size; y < y1; ++y)
                for (std::int64_t x = i * tiles.size; x < x1; ++x, ++n)
                    for (int c = 0; c < 3; ++c)
                        ++histogram[c][rgb[static_cast<std::size_t>((y * width + x) * 3 + c)]];
            // A full 8 x 8 tile has 64 pixels, so b is 57 and the value taken is the 58th
            // smallest. Up to 57 darker ink pixels thus leave the estimate on the paper. The
            // channels are ranked separately, which keeps a colour cast in the estimate so that
            // the division can remove it.
            const float rank = static_cast<float>(n) * 0.9f;
            const auto b = static_cast<std::uint32_t>(std::clamp(rank, 0.0f, 4294967295.0f));
            Paper& paper = tiles.paper[static_cast<std::size_t>(j * tiles.cols + i)];
            for (int c = 0; c < 3; ++c) {
                std::uint64_t count = 0;
                int value = 255;
                for (int v = 0; v < 256; ++v) {
                    count += histogram[c][v];
                    if (count > b) {
                        value = v;
                        break;
                    }
                }
                paper[c] = static_cast<float>(value) / 255.0f;
            }
        }
    }
    return tiles;
}

// A tile darkened by ink throughout takes a brighter value from its neighbourhood.
void brighten_from_neighbours(Tiles& tiles) {
    // Reading from a copy keeps tiles already brightened from spreading further within the same
    // pass.
    const Tiles before = tiles;
    for (std::int64_t j = 0; j < tiles.rows; ++j) {
        for (std::int64_t i = 0; i < tiles.cols; ++i) {
            Paper& paper = tiles.paper[static_cast<std::size_t>(j * tiles.cols + i)];
            for (int c = 0; c < 3; ++c) {
                std::array<float, 25> block{};
                std::size_t k = 0;
                for (std::int64_t dj = -2; dj <= 2; ++dj)
                    for (std::int64_t di = -2; di <= 2; ++di) block[k++] = before.at(i + di, j + dj)[c];
                // Index 18 of 25 in ascending order: at least seven tiles of the 5 x 5 block are
                // this bright or brighter. A tile at 0.2 rises to 0.9 if seven around it have 0.9,
                // while fewer bright tiles don't reach this rank.
                std::nth_element(block.begin(), block.begin() + 18, block.end());
                // The maximum means that a tile is never darkened.
                paper[c] = std::max(paper[c], block[18]);
            }
        }
    }
}

// Averages each tile with its eight neighbours, again from a copy, so that jumps between tiles
// don't show as patches in the result.
void smooth(Tiles& tiles) {
    const Tiles before = tiles;
    for (std::int64_t j = 0; j < tiles.rows; ++j)
        for (std::int64_t i = 0; i < tiles.cols; ++i) {
            Paper sum{};
            for (std::int64_t dj = -1; dj <= 1; ++dj)
                for (std::int64_t di = -1; di <= 1; ++di)
                    for (int c = 0; c < 3; ++c) sum[c] += before.at(i + di, j + dj)[c] / 9.0f;
            tiles.paper[static_cast<std::size_t>(j * tiles.cols + i)] = sum;
        }
}

bool dark(std::span<const std::uint8_t> rgb, std::size_t pixel) {
    const std::size_t at = pixel * 3;
    if (at + 2 >= rgb.size()) return false;
    // The weights add up to 1000, so the limit is a brightness of 128: grey 127 is dark and grey
    // 128 is not.
    return 299 * rgb[at] + 587 * rgb[at + 1] + 114 * rgb[at + 2] < 128000;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> clean_photo(std::span<const std::uint8_t> rgb,
                                                     std::uint32_t width, std::uint32_t height,
                                                     std::uint8_t strength) {
    // Widening to 64 bits first keeps the product of large dimensions from wrapping at 32 bits.
    if (width == 0 || height == 0 || rgb.size() != std::uint64_t{width} * height * 3)
        return std::nullopt;
    std::vector<std::uint8_t> out(rgb.begin(), rgb.end());
    if (strength == 0) return out;
    Tiles tiles = estimate_paper(rgb, width, height);
    brighten_from_neighbours(tiles);
    smooth(tiles);
    smooth(tiles);
    const float s = static_cast<float>(std::min<std::uint8_t>(strength, 100)) / 100.0f;
    // Flattening reaches its full effect at strength 50; above that, just the contrast stretch
    // grows.
    const float k = std::min(2 * s, 1.0f);
    const float lo = 0.3f * s;
    // Black is moved up to 0.3s and white down to 1 - 0.12s, and `span` is the distance between
    // them. At strength 100 that maps 0.3 to 0.88 onto the full range.
    const float span = std::max(1 - 0.12f * s - 0.3f * s, 0.05f);
    const float t = static_cast<float>(tiles.size);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Measured from tile centres, where the estimates are taken to hold. For y = 0 and tiles
        // of 8 this is -0.4375, so it needs floor, not a cast, to give j0 = -1 and fy = 0.5625.
        const float gy = (static_cast<float>(y) + 0.5f) / t - 0.5f;
        const auto j0 = static_cast<std::int64_t>(std::floor(gy));
        const float fy = gy - static_cast<float>(j0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const float gx = (static_cast<float>(x) + 0.5f) / t - 0.5f;
            const auto i0 = static_cast<std::int64_t>(std::floor(gx));
            const float fx = gx - static_cast<float>(i0);
            const std::size_t at = (std::size_t{y} * width + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const float top = tiles.at(i0, j0)[c] * (1 - fx) + tiles.at(i0 + 1, j0)[c] * fx;
                const float bottom =
                    tiles.at(i0, j0 + 1)[c] * (1 - fx) + tiles.at(i0 + 1, j0 + 1)[c] * fx;
                // The lower bound keeps the division below from blowing up on black areas.
                const float q = std::max(top * (1 - fy) + bottom * fy, 0.05f);
                const float v = static_cast<float>(rgb[at + c]) / 255.0f;
                const float w = std::min(v / q, 1.0f);
                // At strength 100, a value of 153 (0.6) on paper of 0.8 gives w = 0.75 and r =
                // 0.45 / 0.58, about 0.776, so 198 is written. A pixel as bright as its paper has
                // w = 1 and comes out white.
                const float r = std::clamp(((w - v) * k + v - lo) / span, 0.0f, 1.0f);
                out[at + c] = static_cast<std::uint8_t>(std::clamp(std::round(r * 255.0f), 0.0f, 255.0f));
            }
        }
    }
    if (strength > 59) despeckle(out, width, height);
    return out;
}

// Paints a dark pixel white if at most one of its eight neighbours is dark, so single dots and
// isolated pairs vanish. Works in place.
void despeckle(std::span<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height) {
    const std::size_t count = std::size_t{width} * height;
    std::vector<std::uint8_t> mask(count);
    // The mask is complete before any pixel is painted. Otherwise a thin line would lose its end
    // pixel, then the next, until it was gone.
    for (std::size_t p = 0; p < count; ++p) mask[p] = dark(rgb, p) ? 1 : 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t p = std::size_t{y} * width + x;
            if (!mask[p]) continue;
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::int64_t nx = std::int64_t{x} + dx, ny = std::int64_t{y} + dy;
                    // Places outside the image count as not dark.
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    neighbours += mask[static_cast<std::size_t>(ny * width + nx)];
                }
            if (neighbours <= 1 && p * 3 + 2 < rgb.size())
                std::fill_n(rgb.begin() + static_cast<std::ptrdiff_t>(p * 3), 3, std::uint8_t{255});
        }
    }
}

}  // namespace folionix::engine::camera_clean
