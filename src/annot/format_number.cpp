#include "annot/format_number.hpp"

#include <charconv>
#include <cmath>

namespace folionix::annot {

std::string format_number(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.0005) {
        return "0";
    }
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

}  // namespace folionix::annot
