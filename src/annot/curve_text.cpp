/*
 * Formats one Bézier segment as a PDF path operator; the curve starts at the current point, so a
 * path must already be open.
 */
#include "annot/curve_text.hpp"

#include <fmt/format.h>

namespace folionix::annot {

std::string write_curve_to(Point control1, Point control2, Point end) {
    return fmt::format("{} {} {} {} {} {} c\n", format_number(control1.x),
                       format_number(control1.y), format_number(control2.x),
                       format_number(control2.y), format_number(end.x), format_number(end.y));
}

}  // namespace folionix::annot
