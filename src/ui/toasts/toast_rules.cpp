/*
 * Pure calculations for the toasts: results depend on the arguments, apart from the translated
 * progress text. Out-of-range progress, negative time and a zero total are brought into range
 * here, so callers need not do it.
 */
#include "ui/toasts/toast_rules.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::toasts {

float progress_body_width(float screen_width) { return std::clamp(screen_width - 64, 160.0f, 340.0f); }

float notice_wrap_width(float screen_width) { return std::clamp(screen_width - 64, 1.0f, 560.0f); }

float bar_fill_width(float bar_width, float eased) {
    const float fill = bar_width * std::clamp(eased, 0.0f, 1.0f);
    return fill > 0.5f ? fill : 0.0f;
}

float highlight_offset(double seconds, float fill_width) {
    // The span is at least 48 even for an empty bar, so the remainder is defined. A fill of 112
    // gives a span of 160, one sweep a second: at 1.25 seconds the offset is 40.
    const double span = static_cast<double>(fill_width) + 48;
    return static_cast<float>(std::fmod(std::max(seconds, 0.0) * 160, span));
}

std::uint32_t track_colour(std::uint32_t text_rgba) {
    // Opacity is the lowest byte; adding 0.5 rounds it to nearest, so 255 becomes 46. The other
    // three bytes pass unchanged.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(text_rgba & 0xffu) * 0.18f + 0.5f);
    return (text_rgba & 0xffffff00u) | std::min(alpha, 0xffu);
}

std::string action_progress_text(std::uint64_t done, std::uint64_t total) {
    // A total of 0 counts as 1 and reads "file 1 of 1". With 3 of 3 done the text stays at file 3.
    const std::uint64_t all = std::max<std::uint64_t>(total, 1);
    const std::uint64_t at = std::min(done + 1, all);
    return i18n::fill_placeholders(i18n::tr("Running action… file {d} of {t}"),
                                   {{"d", std::to_string(at)}, {"t", std::to_string(all)}});
}

std::string progress_percent(float fraction) {
    const double percent = static_cast<double>(std::clamp(fraction, 0.0f, 1.0f) * 100.0f);
    // The small addition lifts values just under a whole percent: 28.9999 gives 29, while 28.99
    // still gives 28.
    return fmt::format("{}", static_cast<int>(std::floor(percent + 1e-3)));
}

}  // namespace folionix::ui::toasts
