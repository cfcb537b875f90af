#include "ui/commands/camera_pixels.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::camera {

namespace {

constexpr std::uint8_t kModeOriginal = 0;
constexpr std::uint8_t kModeGreyscale = 2;
constexpr std::uint8_t kModeBlackAndWhite = 3;

double camera_luminance(const std::uint8_t* px) {
    return 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
}

// The luminance below which `share` of the pixels lie.
double camera_percentile(const std::array<std::uint64_t, 256>& histogram, std::uint64_t total,
                         double share) {
    const double wanted = share * static_cast<double>(total);
    double seen = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        seen += static_cast<double>(histogram[i]);
        if (seen >= wanted) return static_cast<double>(i);
    }
    return 255;
}

std::uint8_t camera_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

}  // namespace

PagePoint frame_corner_to_page(float x, float y, const PageFrame& page) {
    const double u = x / std::max(page.width, 0.001);
    const double v = y / std::max(page.height, 0.001);
    double uu = u, vv = v;
    switch (page.rotation) {
        case 90: uu = v, vv = 1 - u; break;
        case 180: uu = 1 - u, vv = 1 - v; break;
        case 270: uu = 1 - v, vv = u; break;
        default: break;
    }
    return {page.x0 + uu * (page.x1 - page.x0), page.y1 - vv * (page.y1 - page.y0)};
}

std::array<double, 2> page_point_to_shown(const PagePoint& point, const PageFrame& page) {
    const double w = page.x1 - page.x0, h = page.y1 - page.y0;
    const double uu = w != 0 ? (point[0] - page.x0) / w : 0;
    const double vv = h != 0 ? (page.y1 - point[1]) / h : 0;
    switch (page.rotation) {
        case 90: return {1 - vv, uu};
        case 180: return {1 - uu, 1 - vv};
        case 270: return {vv, 1 - uu};
        default: return {uu, vv};
    }
}

std::int64_t final_angle(std::int64_t rotation) {
    const std::int64_t angle = rotation % 360;
    return angle < 0 ? angle + 360 : angle;
}

std::array<std::size_t, 4> frame_corner_for_picture_corner(
    const std::array<std::array<double, 2>, 4>& picture_corners_shown) {
    std::size_t top_left = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        const auto& c = picture_corners_shown[i];
        const auto& best = picture_corners_shown[top_left];
        if (c[0] + c[1] < best[0] + best[1]) top_left = i;
    }
    std::array<std::size_t, 4> frame{};
    for (std::size_t i = 0; i < 4; ++i) frame[i] = (i + 4 - top_left) % 4;
    return frame;
}

std::array<std::uint32_t, 2> straightened_size(const std::array<geom::Point, 4>& c,
                                               std::uint32_t most) {
    const auto length = [](geom::Point a, geom::Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const double width = std::max(length(c[0], c[1]), length(c[3], c[2]));
    const double height = std::max(length(c[0], c[3]), length(c[1], c[2]));
    const auto side = [most](double v) {
        if (!std::isfinite(v)) return most;
        return static_cast<std::uint32_t>(std::clamp(std::round(v), 1.0, static_cast<double>(most)));
    };
    return {side(width), side(height)};
}

std::vector<std::uint8_t> warp_to_rectangle(std::span<const std::uint8_t> source,
                                            std::uint32_t source_width,
                                            std::uint32_t source_height,
                                            const geom::Homography& to_source,
                                            std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 255);
    if (source.size() < static_cast<std::size_t>(source_width) * source_height * 4) return out;
    const auto at = [&](std::int64_t x, std::int64_t y, std::size_t channel) -> double {
        if (x < 0 || y < 0 || x >= source_width || y >= source_height) return 255;
        return source[(static_cast<std::size_t>(y) * source_width + static_cast<std::size_t>(x)) * 4 +
                      channel];
    };
    for (std::uint32_t oy = 0; oy < height; ++oy) {
        for (std::uint32_t ox = 0; ox < width; ++ox) {
            // Pixel centres, so the corners of the output sample the frame's corners.
            const geom::Point unit{(ox + 0.5) / width, (oy + 0.5) / height};
            const geom::Point s = to_source.transform_point(unit);
            std::uint8_t* px = &out[(static_cast<std::size_t>(oy) * width + ox) * 4];
            if (!std::isfinite(s.x) || !std::isfinite(s.y)) continue;
            const double sx = s.x - 0.5, sy = s.y - 0.5;
            const double fx = std::floor(sx), fy = std::floor(sy);
            const double tx = sx - fx, ty = sy - fy;
            const auto x = static_cast<std::int64_t>(fx), y = static_cast<std::int64_t>(fy);
            for (std::size_t ch = 0; ch < 3; ++ch) {
                const double top = at(x, y, ch) * (1 - tx) + at(x + 1, y, ch) * tx;
                const double bottom = at(x, y + 1, ch) * (1 - tx) + at(x + 1, y + 1, ch) * tx;
                px[ch] = camera_byte(top * (1 - ty) + bottom * ty);
            }
            px[3] = 255;
        }
    }
    return out;
}

void clean_up_photo(std::vector<std::uint8_t>& rgba, std::uint8_t mode, std::uint8_t level) {
    const std::size_t count = rgba.size() / 4;
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = 255;
    if (mode == kModeOriginal) return;
    std::array<std::uint64_t, 256> histogram{};
    for (std::size_t i = 0; i < count; ++i) ++histogram[camera_byte(camera_luminance(&rgba[i * 4]))];
    const double strength = std::min<double>(level, 100) / 100.0;
    // Paper covers most of a photographed page: the stronger the clean-up, the more of the
    // brightest part counts as paper and becomes white.
    double dark = camera_percentile(histogram, count, 0.005 + 0.045 * strength);
    double light = camera_percentile(histogram, count, 0.995 - 0.4 * strength);
    // A page of nearly one brightness is all paper: it must become white, not be torn apart
    // into black and white by a stretch over a few levels.
    constexpr double kMinSpan = 48;
    if (light - dark < kMinSpan) dark = std::max(0.0, light - kMinSpan);
    if (light - dark < kMinSpan) light = dark + kMinSpan;
    const double span = light - dark;
    const auto stretch = [&](double v) { return camera_byte((v - dark) * 255.0 / span); };
    const double threshold = dark + span * (0.45 + 0.25 * strength);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* px = &rgba[i * 4];
        if (mode == kModeGreyscale) {
            const std::uint8_t grey = stretch(camera_luminance(px));
            px[0] = px[1] = px[2] = grey;
        } else if (mode == kModeBlackAndWhite) {
            const std::uint8_t bw = camera_luminance(px) >= threshold ? 255 : 0;
            px[0] = px[1] = px[2] = bw;
        } else {
            // The brightness is stretched and the colour kept: each channel moves by the same
            // amount, so a tinted paper does not turn into one of its channels.
            const double lum = camera_luminance(px);
            const double shift = stretch(lum) - lum;
            for (std::size_t ch = 0; ch < 3; ++ch) px[ch] = camera_byte(px[ch] + shift);
        }
    }
}

}  // namespace folionix::ui::camera
