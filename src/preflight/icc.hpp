#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The sRGB colour profile a PDF/A output intent embeds: ICC version 2.1, display class, RGB
// with the XYZ connection space, D50 white, the sRGB primaries adapted to D50 and one
// 1,024-sample tone curve shared by the three channels. Computed, the same on every call.
namespace folionix::preflight::icc {

using Bytes = std::vector<std::uint8_t>;

Bytes description_tag(std::string_view text);
Bytes copyright_tag(std::string_view text);
Bytes xyz_tag(double x, double y, double z);
Bytes trc_tag();

// The whole profile (2,524 bytes).
Bytes srgb_profile();

}  // namespace folionix::preflight::icc
