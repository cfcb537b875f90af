#include "ui/widgets/option_rows.hpp"

#include <cmath>
#include <limits>

namespace folionix::ui::widgets {

std::uint32_t rounded_resolution(double dpi) {
    const double whole = std::round(dpi);
    if (!(whole > 0))
        return 0;
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    return whole >= largest ? std::numeric_limits<std::uint32_t>::max()
                            : static_cast<std::uint32_t>(whole);
}

std::string_view resolution_text(std::uint32_t dpi) {
    switch (dpi) {
        case 150:
            return "150 dpi";
        case 300:
            return "300 dpi";
        case 600:
            return "600 dpi";
        default:
            return "";
    }
}

std::string_view two_sided_text(std::uint8_t value) {
    return two_sided_labels[value < 2 ? value : 2];
}

std::string_view navigation_text(std::uint8_t value) {
    return navigation_closed[value < navigation_closed.size() ? value : 0];
}

std::string_view page_layout_text(std::uint8_t value) {
    return page_layout_labels[value < page_layout_labels.size() ? value
                                                                : page_layout_labels.size() - 1];
}

std::uint64_t open_to_field_max(std::uint64_t page_count) {
    return page_count == 0 ? 1 : page_count;
}

double watermark_size(double stored) {
    return stored == 0 ? 72.0 : stored;
}

}  // namespace folionix::ui::widgets
