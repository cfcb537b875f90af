/*
 * Gives page jobs a hash that agrees with their equality, turns a caught failure into text, and
 * settles the pixel size and scale at which a job is rasterised. A tile's scale is clamped to the
 * tile range, while a whole page's is held under the cap from page_scale_limit or, if the caller
 * insists on the exact scale, refused.
 */
#include "render/page_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "base/exception_text.hpp"

namespace folionix::render {

namespace {

std::size_t mix(std::size_t h, std::uint64_t v) {
    return h ^ (std::hash<std::uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

}  // namespace

// Leaves `extra` out, because jobs that differ only there compare equal and must hash alike.
std::size_t PageJobHash::operator()(const PageJob& j) const noexcept {
    std::size_t h = std::hash<std::uint64_t>()(j.page);
    h = mix(h, j.tag);
    if (j.area) {
        h = mix(h, (std::uint64_t{j.area->x} << 32) | j.area->y);
        h = mix(h, (std::uint64_t{j.area->width} << 32) | j.area->height);
    } else {
        h = mix(h, 0xFFFFFFFFFFFFFFFFull);
    }
    // +0 and -0 are equal jobs, so they must hash alike.
    const float s = j.scale == 0 ? 0.0f : j.scale;
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    h = mix(h, bits);
    return mix(h, (std::uint64_t{j.text} << 8) | j.annotations);
}

std::string panic_message(std::exception_ptr failure) {
    return base::exception_text(failure, "unknown panic");
}

// A 1000×1000 page gets 8.192 from the side limit and 8 from the area limit, so 8.
float page_scale_limit(float width, float height) {
    const float longest = std::max({width, height, 1.0f});
    const float by_side = max_page_side / longest;
    const float by_area =
        std::sqrt(max_page_pixels / (std::max(width, 1.0f) * std::max(height, 1.0f)));
    // For huge pages width times height can overflow to infinity, making the area limit 0; this
    // floor keeps the result a positive normal number.
    return std::max(std::min(by_side, by_area), std::numeric_limits<float>::min());
}

std::optional<RasterPlan> plan_raster(const PageJob& job, float width, float height,
                                      bool exact_scale, std::string& error) {
    const std::uint64_t number = job.page + 1;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.5f || height < 0.5f) {
        error = fmt::format("page {} has an empty or invalid page box ({}×{} pt)", number, width,
                            height);
        return std::nullopt;
    }
    RasterPlan plan;
    if (job.area) {
        plan.width = std::clamp<std::uint32_t>(job.area->width, 1, max_tile_side);
        plan.height = std::clamp<std::uint32_t>(job.area->height, 1, max_tile_side);
        // NaN would slip through clamp; a tile at NaN scale is drawn at the smallest scale.
        plan.scale = std::isnan(job.scale) ? min_tile_scale
                                           : std::clamp(job.scale, min_tile_scale, max_tile_scale);
        plan.origin_x = job.area->x;
        plan.origin_y = job.area->y;
        return plan;
    }
    const float limit = page_scale_limit(width, height);
    float used = std::min(job.scale, limit);
    // A NaN, zero, negative or subnormal request falls back to the limit.
    if (!(std::isnormal(used) && used > 0)) {
        used = limit;
    }
    if (exact_scale && (!(job.scale > 0) || std::isinf(job.scale) || job.scale > used)) {
        error = fmt::format(
            "requested page {} raster scale {} exceeds renderer limits (maximum scale {})", number,
            job.scale, used);
        return std::nullopt;
    }
    auto pixels = [&](float side) -> std::uint32_t {
        // The 0.01 absorbs rounding noise: 612.005 pixels stay 612, while 612.02 become 613.
        const float v = std::ceil(side * used - 0.01f);
        if (!std::isfinite(v)) return 1;
        return static_cast<std::uint32_t>(std::clamp(v, 1.0f, max_page_side));
    };
    plan.width = pixels(width);
    plan.height = pixels(height);
    plan.scale = used;
    return plan;
}

}  // namespace folionix::render
