#pragma once

#include <array>

#include "cos/object.hpp"

namespace folionix::annot {

// What a free-text comment's /DA string sets: the fill colour and the font size. The font it
// names is not read: text boxes are always drawn in Helvetica.
struct DefaultAppearance {
    std::array<double, 3> colour{0, 0, 0};  // red, green, blue, each 0..1
    double font_size = 12;                  // above 0, at most kMaxDaFontSize

    bool operator==(const DefaultAppearance&) const = default;
};

inline constexpr double kDefaultDaFontSize = 12;
inline constexpr double kMaxDaFontSize = 400;

// The last usable "g" or "rg" and the last usable positive "Tf" of /DA (a direct string only);
// black and 12 when there are none. Never fails.
DefaultAppearance read_da(const cos::Dictionary& annotation);

}  // namespace folionix::annot
