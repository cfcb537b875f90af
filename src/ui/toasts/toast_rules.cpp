#include "ui/toasts/toast_rules.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace folionix::ui::toasts {

float progress_body_width(float screen_width) { return std::clamp(screen_width - 64, 160.0f, 340.0f); }

float notice_wrap_width(float screen_width) { return std::clamp(screen_width - 64, 1.0f, 560.0f); }

float bar_fill_width(float bar_width, float eased) {
    const float fill = bar_width * std::clamp(eased, 0.0f, 1.0f);
    return fill > 0.5f ? fill : 0.0f;
}

float highlight_offset(double seconds, float fill_width) {
    const double span = static_cast<double>(fill_width) + 48;
    return static_cast<float>(std::fmod(std::max(seconds, 0.0) * 160, span));
}

std::uint32_t scaled_colour(std::uint32_t rgba, float k) {
    std::uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const float channel = static_cast<float>((rgba >> shift) & 0xff) * k + 0.5f;
        const auto value = static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 255.0f));
        out |= value << shift;
    }
    return out;
}

std::string progress_percent(float fraction) {
    const double percent = static_cast<double>(std::clamp(fraction, 0.0f, 1.0f) * 100.0f);
    return fmt::format("{}", std::round(percent * 10) / 10);
}

}  // namespace folionix::ui::toasts
