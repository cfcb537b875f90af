/*
 * Converts colour arrays of one, three or four numbers to RGB and writes RGB as fill or stroke
 * operators. Absent and Invalid are kept apart because an absent colour can take a fallback, while
 * an invalid one makes build_appearance give up.
 */
#include "annot/appearance/colour.hpp"

#include <fmt/format.h>

#include "annot/format_number.hpp"
#include "annot/number_filters.hpp"

namespace folionix::annot {

ColourEntry read_colour(const cos::Dictionary& annotation, std::string_view key) {
    if (!annotation.contains_key(key))
        return {};
    // The key is known to exist here, so a failed read means a malformed entry, not a missing one.
    const auto numbers = dict_get_numbers(annotation, key);
    if (!numbers)
        return {ColourEntry::Kind::Invalid, {}};
    const Numbers& n = *numbers;
    switch (n.size()) {
        case 0:
            return {};
        case 1:
            return {ColourEntry::Kind::Rgb, {n[0], n[0], n[0]}};
        case 3:
            return {ColourEntry::Kind::Rgb, {n[0], n[1], n[2]}};
        case 4: {
            // Naive CMYK: no colour profile is applied, as other viewers do without one.
            const double white = 1 - n[3];
            // For example, CMYK 0 1 1 0.5 gives white 0.5 and so RGB 0.5 0 0.
            return {ColourEntry::Kind::Rgb,
                    {(1 - n[0]) * white, (1 - n[1]) * white, (1 - n[2]) * white}};
        }
        default:
            return {ColourEntry::Kind::Invalid, {}};
    }
}

std::string write_fill_rgb(Rgb colour) {
    return fmt::format("{} {} {} rg\n", format_number(colour.r), format_number(colour.g),
                       format_number(colour.b));
}

std::string write_stroke_rgb(Rgb colour) {
    return fmt::format("{} {} {} RG\n", format_number(colour.r), format_number(colour.g),
                       format_number(colour.b));
}

}  // namespace folionix::annot
