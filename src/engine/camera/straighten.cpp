/*
 * Maps a photographed quadrilateral onto an upright RGB picture, and gives RGB pictures their
 * colour treatment. straighten_page sizes the output from the ordered corners and walks its
 * pixels, looking each one up in the source through a perspective transform. apply_color_mode
 * takes packed RGB such as straighten_page returns and lets camera_clean do the cleaning before
 * its own grey or threshold step. Neither keeps state between calls.
 */
#include "engine/camera/straighten.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/clean.hpp"
#include "geom/homography.hpp"
#include "geom/order_quad.hpp"

namespace folionix::engine::camera {
namespace {

double length(geom::Point a, geom::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The weights add up to 1000, so white stays 255; the division truncates, so pure red (255, 0, 0)
// gives 76245 / 1000 = 76.
std::uint8_t grey_of(const std::uint8_t* p) {
    return static_cast<std::uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
}

}  // namespace

std::expected<RgbPicture, std::string> straighten_page(std::span<const std::uint8_t> rgba,
                                                       std::uint32_t width, std::uint32_t height,
                                                       const Corners& corners) {
    const std::uint64_t area = std::uint64_t{width} * height;
    // Dividing the byte count by 4 avoids area * 4, which could overflow 64 bits; the remainder
    // test rejects a partial last pixel.
    if (width == 0 || height == 0 || rgba.size() / 4 != area || rgba.size() % 4 != 0)
        return std::unexpected(std::string("the page could not be read as a picture"));
    const auto ordered = geom::order_quad(corners);
    if (!ordered)
        return std::unexpected(
            std::string("the four corners must enclose an area (a convex quadrilateral)"));
    const auto& p = *ordered;
    const double w = std::max(length(p[0], p[1]), length(p[3], p[2]));
    const double h = std::max(length(p[0], p[3]), length(p[1], p[2]));
    // The square root spreads the reduction over both sides: 10000 × 8000 gives k of about 0.707
    // and a 7071 × 5656 result.
    const double k = std::min(1.0, std::sqrt(kMaxStraightPixels / std::max(w * h, 1.0)));
    const double out_w = std::max(std::floor(w * k), 1.0), out_h = std::max(std::floor(h * k), 1.0);
    // An infinite side makes k zero and the product NaN, which std::max lets through, so it is
    // caught here before the integer casts.
    if (!std::isfinite(out_w) || !std::isfinite(out_h))
        return std::unexpected(std::string("the corners are out of range"));
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    RgbPicture out;
    out.width = static_cast<std::uint32_t>(std::min(out_w, kMax));
    out.height = static_cast<std::uint32_t>(std::min(out_h, kMax));
    const double W = out.width, H = out.height;
    // Going from output to source gives each output pixel one place to read, where the other
    // direction would leave gaps.
    const auto to_source = geom::perspective_transform({{{0, 0}, {W, 0}, {W, H}, {0, H}}}, *ordered);
    if (!to_source) return std::unexpected(std::string("the four corners must not be in a line"));
    const auto& m = to_source->h;
    out.pixels.assign(std::uint64_t{out.width} * out.height * 3, 255);
    const auto sample = [&](std::int64_t x, std::int64_t y, int c) -> double {
        x = std::clamp<std::int64_t>(x, 0, width - 1);
        y = std::clamp<std::int64_t>(y, 0, height - 1);
        return rgba[static_cast<std::size_t>((y * width + x) * 4 + c)];
    };
    for (std::uint32_t row = 0; row < out.height; ++row) {
        for (std::uint32_t col = 0; col < out.width; ++col) {
            // Pixel centres lie at half coordinates; the 0.5 is taken off again below to get
            // sample indices.
            const double ox = col + 0.5, oy = row + 0.5;
            const double den = m[6] * ox + m[7] * oy + m[8];
            // A denominator near zero sends the point towards infinity; the pixel keeps its white
            // fill.
            if (!std::isfinite(den) || std::fabs(den) < 1e-12) continue;
            const double sx = (m[0] * ox + m[1] * oy + m[2]) / den - 0.5;
            const double sy = (m[3] * ox + m[4] * oy + m[5]) / den - 0.5;
            if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
            // Up to a pixel outside the picture is accepted: at sx = -0.3, x0 is -1 and both
            // columns clamp to 0, repeating the border.
            if (!(sx > -1 && sx < width && sy > -1 && sy < height)) continue;
            const auto x0 = static_cast<std::int64_t>(std::floor(sx));
            const auto y0 = static_cast<std::int64_t>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            std::array<double, 4> blended{};
            for (int c = 0; c < 4; ++c) {
                const double top = sample(x0, y0, c) * (1 - fx) + sample(x0 + 1, y0, c) * fx;
                const double bottom = sample(x0, y0 + 1, c) * (1 - fx) + sample(x0 + 1, y0 + 1, c) * fx;
                blended[c] = top * (1 - fy) + bottom * fy;
            }
            std::uint8_t* dst = &out.pixels[(std::size_t{row} * out.width + col) * 3];
            // Source colours are premultiplied, so adding 255 - alpha lays them on white: black at
            // alpha 128 gives 127, and an opaque pixel is unchanged.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(
                    std::clamp(std::round(blended[c] + 255 - blended[3]), 0.0, 255.0));
        }
    }
    return out;
}

CameraPixels apply_color_mode(std::span<const std::uint8_t> rgb, std::uint32_t width,
                              std::uint32_t height, std::uint8_t mode, std::uint8_t strength) {
    if (width == 0 || height == 0 || rgb.size() != std::uint64_t{width} * height * 3)
        return InvalidPixels{};
    const std::size_t count = std::size_t{width} * height;
    switch (static_cast<CleanMode>(mode)) {
    case CleanMode::Colour: {
        auto cleaned = camera_clean::clean_photo(rgb, width, height, strength);
        if (!cleaned) return InvalidPixels{};
        return ColourPixels{std::move(*cleaned)};
    }
    case CleanMode::Greyscale: {
        auto cleaned = camera_clean::clean_photo(rgb, width, height, strength);
        if (!cleaned) return InvalidPixels{};
        std::vector<std::uint8_t> grey(count);
        for (std::size_t i = 0; i < count; ++i) grey[i] = grey_of(&(*cleaned)[i * 3]);
        return GreyPixels{std::move(grey)};
    }
    case CleanMode::BlackAndWhite: {
        // Cleaning stays at 50 because the strength sets the threshold in this mode.
        auto cleaned = camera_clean::clean_photo(rgb, width, height, 50);
        if (!cleaned) return InvalidPixels{};
        // Strengths 0, 50 and 100 give 0.45, 0.65 and 0.85, and larger ones count as 100. At 0,
        // grey 114 turns black and 115 white.
        const float threshold = 0.45f + 0.4f * static_cast<float>(std::min<std::uint8_t>(strength, 100)) / 100.0f;
        // The dot filter works on an RGB copy of the thresholded page.
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* p = &(*cleaned)[i * 3];
            const std::uint8_t v = static_cast<float>(grey_of(p)) / 255.0f < threshold ? 0 : 255;
            p[0] = p[1] = p[2] = v;
        }
        camera_clean::despeckle(*cleaned, width, height);
        std::vector<std::uint8_t> grey(count);
        for (std::size_t i = 0; i < count; ++i) grey[i] = (*cleaned)[i * 3];
        return GreyPixels{std::move(grey)};
    }
    case CleanMode::Original:
    default: return ColourPixels{std::vector<std::uint8_t>(rgb.begin(), rgb.end())};
    }
}

}  // namespace folionix::engine::camera
