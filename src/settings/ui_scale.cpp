/*
 * Turns the ui-scale text into AutomaticScale or a fraction: the value is trimmed, compared with
 * "auto", stripped of percent signs, read as a number, divided by 100 and checked against the
 * limits.
 */
#include "settings/ui_scale.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "base/white_space.hpp"

namespace folionix::settings {

namespace {

std::optional<double> read_number(std::string_view text) {
    // The conversion takes an optional sign in front; from_chars takes only "-".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check "+-80" would lose its plus and be read as -80.
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::expected<UiScale, std::string> parse_ui_scale(std::string_view value) {
    const std::string_view trimmed = base::trim_white_space(value);
    if (trimmed.size() == 4) {
        std::string lower(trimmed);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "auto") return AutomaticScale{};
    }
    std::string_view number = trimmed;
    while (number.ends_with('%')) number.remove_suffix(1);
    // Trimmed again because a space may stand before the sign: "150 %" leaves "150 ", then 150,
    // then 1.5.
    const auto percent = read_number(base::trim_white_space(number));
    if (!percent) {
        return std::unexpected(fmt::format("ui-scale must be auto or a percentage, not {}", trimmed));
    }
    const float fraction = static_cast<float>(*percent / 100.0);
    // from_chars also reads "inf" and "nan", which end in the range message. Both limits are
    // included.
    if (std::isfinite(fraction) && fraction >= min_ui_scale && fraction <= max_ui_scale) {
        return fraction;
    }
    return std::unexpected(fmt::format("ui-scale must be between {}% and {}%", 50, 300));
}

}  // namespace folionix::settings
