#include "annot/format_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace folionix::annot {

std::string format_number(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(value) || std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) {
        return "0";
    }
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

}  // namespace folionix::annot
