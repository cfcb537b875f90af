#pragma once

#include <string>
#include <string_view>

namespace folionix::forms {

// Font sizes above this are taken as this.
inline constexpr double kMaxDaFontSize = 300.0;

// What the appearances use of a DA string: the font resource name, the size (0 = automatic)
// and the fill colour operator exactly as the string wrote its operands.
struct DefaultAppearance {
    std::string font = "Helv";
    std::string colour = "0 g";
    double size = 0;

    bool operator==(const DefaultAppearance&) const = default;
};

// Never fails: what can't be read keeps the default; the last Tf and fill colour win.
DefaultAppearance parse_da(std::string_view da);
double da_font_size(std::string_view da);

}  // namespace folionix::forms
