/*
 * Converts a page's width and height from points and formats them as one label.
 */
#include "ui/commands/page_size_label.hpp"

#include <fmt/format.h>

namespace folionix::ui {

std::string format_page_size(std::uint8_t unit, double width_points, double height_points) {
    struct Unit {
        double per_point;
        int decimals;
        const char* name;
    };
    // The position in the table is the unit code, so the order must not change. With 72 points to
    // the inch, 612 points become 8.50 in.
    static constexpr Unit kUnits[] = {
        {1.0 / 72.0, 2, "in"}, {25.4 / 72.0, 1, "mm"}, {2.54 / 72.0, 2, "cm"}, {1.0, 1, "pt"}};
    const Unit& u = unit < 4 ? kUnits[unit] : kUnits[3];
    return fmt::format("{:.{}f} \u00D7 {:.{}f} {}", width_points * u.per_point, u.decimals,
                       height_points * u.per_point, u.decimals, u.name);
}

}  // namespace folionix::ui
