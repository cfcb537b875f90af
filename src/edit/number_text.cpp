/*
 * Turns numbers, colours and lines of text into the operators of a PDF content stream.
 */
#include "edit/number_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cos/number_format.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {

std::string pdf_number(double value) {
    cos::Bytes out;
    cos::write_real(value, out);
    return std::string(out.begin(), out.end());
}

std::string fill_colour_op(double red, double green, double blue) {
    // NaN is tested separately because std::clamp would hand it back unchanged.
    const auto channel = [](double v) {
        return format_number(std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0));
    };
    return fmt::format("{} {} {} rg", channel(red), channel(green), channel(blue));
}

// Tm sets the whole text matrix, so a line's place does not depend on the line before it. The
// operators belong between BT and ET, after a font has been set.
std::string text_line_ops(double x, double y, std::string_view text) {
    return fmt::format("1 0 0 1 {} {} Tm {} Tj\n", format_number(x), format_number(y),
                       fonts::pdf_literal_string(fonts::winansi_text(text)));
}

}  // namespace folionix::edit
