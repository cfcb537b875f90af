/*
 * Measures text by adding up per-byte advance widths from fixed tables. The substitute measure
 * starts from the standard one and can only grow from there.
 */
#include "fonts/text_width.hpp"

#include <algorithm>

#include "fonts/standard_font_tables.hpp"
#include "fonts/substitute_face_widths.hpp"
#include "fonts/winansi.hpp"

namespace folionix::fonts {

double standard_text_width(int table, std::string_view text, double size) {
    if (table < 0 || table > 11) {
        return 0.0;
    }
    const auto& widths = STANDARD14_WIDTHS[static_cast<std::size_t>(table)];
    double units = 0.0;
    // The cast below keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char c : winansi_text(text)) {
        units += widths[static_cast<unsigned char>(c)];
    }
    return units * size / 1000.0;
}

double widest_substitute_width(int table, std::string_view text, double size) {
    if (table < 0 || table > 11) {
        return 0.0;
    }
    const std::string bytes = winansi_text(text);
    double widest = standard_text_width(table, text, size);
    for (const auto& family : SUBSTITUTE_FACE_WIDTHS) {
        const auto& widths = family[static_cast<std::size_t>(table)];
        double units = 0.0;
        for (char c : bytes) {
            units += widths[static_cast<unsigned char>(c)];
        }
        // Widths are in thousandths of the size: 2500 units at size 12 come to 30.
        widest = std::max(widest, units * size / 1000.0);
    }
    return widest;
}

double helvetica_text_width(std::string_view text, double size) {
    return standard_text_width(0, text, size);
}

}  // namespace folionix::fonts
