#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/curve_text.hpp"

namespace folionix::annot {

// The decoration at one end of a line, connected lines or callout (an LE name).
struct LineEnding {
    enum Value : std::uint8_t {
        None = 0,
        Square = 1,
        Circle = 2,
        Diamond = 3,
        OpenArrow = 4,
        ClosedArrow = 5,
        Butt = 6,
        ROpenArrow = 7,
        RClosedArrow = 8,
        Slash = 9,
    };
    // What parse gives for a name that is no style.
    static constexpr std::uint8_t kUnknown = 255;

    // The style of an exact name (case matters, nothing trimmed), or kUnknown.
    static std::uint8_t parse(std::string_view name);
    // The style of a PDF name's bytes; none when they are not UTF-8 or name no style.
    static std::optional<Value> from_name_bytes(std::string_view bytes);
};

// Whether one of the names is not UTF-8 or no style (false for an empty list).
bool has_unknown_line_ending(const std::vector<std::string>& names);

// Appends one ending at `tip`, pointing away from `adjacent` (the next point of the line seen
// from this end), sized from the border width. False, with nothing appended, for an unknown
// name, a non-finite direction or an infinite size; a zero-length end draws nothing.
bool write_line_ending(std::string& content, std::string_view name, Point tip, Point adjacent,
                       double border_width);

// The closed path of the ellipse inscribed in the rectangle, without a painting operator.
std::string ellipse_path(double x0, double y0, double x1, double y1);

}  // namespace folionix::annot
