#include "redact/number_text.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace folionix::redact {

std::string format_number(double value) {
    // Thousandths counted in an integer: no locale, no exponent. Beyond what an integer holds the
    // value has no fraction worth writing.
    const double thousandths = std::round(value * 1000.0);
    if (!(std::fabs(thousandths) < 9.0e18)) {
        char buffer[400];
        const int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    const auto count = static_cast<std::int64_t>(thousandths);
    const std::uint64_t magnitude =
        count < 0 ? static_cast<std::uint64_t>(-(count + 1)) + 1 : static_cast<std::uint64_t>(count);
    std::string text = count < 0 ? "-" : "";
    text += std::to_string(magnitude / 1000);
    std::uint64_t fraction = magnitude % 1000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction + 1000).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

}  // namespace folionix::redact
