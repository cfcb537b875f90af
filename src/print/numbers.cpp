/*
 * Turns doubles into number text for PDF output, either through the shared real writer or rounded
 * to four decimals.
 */
#include "print/numbers.hpp"

#include <fmt/format.h>

#include <cmath>

#include "cos/number_format.hpp"

namespace folionix::print {

std::string pdf_number(double value) {
    cos::Bytes out;
    cos::write_real(value, out);
    return std::string(out.begin(), out.end());
}

std::string mark_number(double value) {
    if (!std::isfinite(value))
        return "0";
    std::string text = fmt::format("{:.4f}", value);
    // Four decimals always leave a point to stop at: 100.0000 ends as "100".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        return "0";
    return text;
}

}  // namespace folionix::print
