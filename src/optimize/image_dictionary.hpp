#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"

// Which images the optimiser can decode, and which of its two image settings applies.
namespace folionix::optimize::images {

enum class FilterClass : std::uint8_t {
    Lossless = 0,     // no filter, or only filters undone without loss
    Jpeg = 1,         // DCT alone
    Unsupported = 2,  // anything else
};

// 1 for grey and 3 for colour spaces of three components that the optimiser handles; none
// for the rest (CMYK, Lab, Indexed, Separation, DeviceN, Pattern and the unknown).
std::optional<std::uint8_t> colour_class(const cos::Document& document,
                                         const cos::Object& colour_space);

// Whether a Decode array maps every component's samples unchanged ([0 1] per component).
bool has_default_decode(const cos::Document& document, const cos::Object& decode,
                        std::uint8_t components);

// The class of the dictionary's first /Filter entry.
FilterClass filter_class(const cos::Dictionary& dict);

// The integer of a dictionary entry, also when written as an integral real.
std::optional<std::int64_t> whole_entry(const cos::Dictionary& dict, std::string_view key);

}  // namespace folionix::optimize::images
