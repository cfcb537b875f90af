/*
 * Steps the page-card size through a table of sizes in rising order and limits sizes asked for
 * directly. Nothing is stored: each function works from the size passed in.
 */
#include "ui/combine/page_size.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace folionix::ui::combine {

namespace {
// A size within 0.001 of a step counts as being on it: 0.8 goes up to 1.0, while 1.1 goes up to
// 1.25 or down to 1.0.
constexpr float kTolerance = 0.001f;
}

float larger_page_size(float size) {
    for (const float step : PAGE_SIZE_STEPS)
        if (step > size + kTolerance) return step;
    return kLargestPageSize;
}

float smaller_page_size(float size) {
    for (auto step = PAGE_SIZE_STEPS.rbegin(); step != PAGE_SIZE_STEPS.rend(); ++step)
        if (*step < size - kTolerance) return *step;
    return kSmallestPageSize;
}

std::string page_size_percent(float size) {
    return fmt::format("{}%", static_cast<long>(std::lround(size * 100)));
}

std::optional<float> page_size_for_keys(float size, ZoomKeys keys) {
    if (keys.reset) return 1.0f;
    if (keys.larger == keys.smaller) return std::nullopt;
    return keys.larger ? larger_page_size(size) : smaller_page_size(size);
}

float requested_page_size(float size, float request) {
    // Infinities keep the old size too, instead of being clamped to an end.
    if (!std::isfinite(request)) return size;
    return std::clamp(request, kSmallestPageSize, kLargestPageSize);
}

}  // namespace folionix::ui::combine
