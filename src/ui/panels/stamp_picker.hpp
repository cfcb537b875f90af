#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/theme/theme.hpp"

// The built-in stamps as the Stamps group lists them: their preview labels and colours, and
// the three categories they are shown under. Kinds are the standard stamps' numbers (0 to 21).
namespace folionix::ui::panels {

enum class StampCategory : std::uint8_t { Dynamic, SignHere, StandardBusiness };
inline constexpr std::array<StampCategory, 3> stamp_categories = {
    StampCategory::Dynamic, StampCategory::SignHere, StampCategory::StandardBusiness};
inline constexpr std::uint8_t stamp_kind_count = 22;

struct StampLook {
    std::string_view label;  // what the preview shows; not translated
    std::uint32_t rgb = 0;   // 0xRRGGBB
};
// A kind past the table looks like the last one.
StampLook stamp_look(std::uint8_t kind);

// Kinds 12 to 16 sign, 17 to 21 are dynamic, the rest are standard business stamps.
StampCategory stamp_category(std::uint8_t kind);

// The kinds of a category in the order they are listed.
std::vector<std::uint8_t> stamps_in(StampCategory category);

// The line under a dynamic stamp's label: where a placed stamp carries its author and time.
inline constexpr std::string_view dynamic_by_line = "By name at time, date";

// A row's background (premultiplied) for its hover and press factors: nothing at rest unless it
// is the chosen stamp, which keeps the selected fill and leans towards the accent while hovered.
theme::Color stamp_row_fill(const theme::Palette& palette, bool selected, float hover, float press);

}  // namespace folionix::ui::panels
