#include "fonts/text_width.hpp"

#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"

namespace folionix::fonts {

double standard_text_width(int table, std::string_view text, double size) {
    if (table < 0 || table > 11) {
        return 0.0;
    }
    const auto& widths = STANDARD14_WIDTHS[static_cast<std::size_t>(table)];
    double units = 0.0;
    for (char c : winansi_text(text)) {
        units += widths[static_cast<unsigned char>(c)];
    }
    return units * size / 1000.0;
}

double helvetica_text_width(std::string_view text, double size) {
    return standard_text_width(0, text, size);
}

}  // namespace folionix::fonts
