#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cos/object.hpp"

namespace folionix::annot {

// Red, green and blue as stored: not clamped to 0..1.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    bool operator==(const Rgb&) const = default;
};

// A comment colour entry (C or IC): absent (missing key or an empty array, i.e. transparent),
// an RGB colour (gray and CMYK converted), or present but unusable.
struct ColourEntry {
    enum class Kind { Absent, Rgb, Invalid };
    Kind kind = Kind::Absent;
    Rgb rgb;

    bool present() const { return kind == Kind::Rgb; }
    bool operator==(const ColourEntry&) const = default;
};

ColourEntry read_colour(const cos::Dictionary& annotation, std::string_view key);

// "r g b rg" and "r g b RG", each followed by a line feed.
std::string write_fill_rgb(Rgb colour);
std::string write_stroke_rgb(Rgb colour);

}  // namespace folionix::annot
