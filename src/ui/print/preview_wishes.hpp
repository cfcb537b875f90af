#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pages/page_geometry.hpp"
#include "print/layout.hpp"

// Which page images the Print dialog's preview asks for, and at what scale: the sheet shown and
// its two neighbours, each placed page drawn as sharp as the preview shows it, within bounds
// that keep a long document's preview from filling the memory.
namespace folionix::ui::print_ui {

struct PreviewWish {
    std::uint64_t page = 0;
    float scale = 0;   // image pixels per page point
    double bytes = 0;  // estimated RGBA bytes of the image

    bool operator==(const PreviewWish&) const = default;
};

inline constexpr std::size_t preview_page_limit = 48;
inline constexpr double preview_byte_budget = 134'217'728;  // 128 MiB
inline constexpr float preview_area_width = 296;
inline constexpr float preview_area_height = 356;

// The wishes for the sheets `shown`, `shown` + 1 and `shown` − 1 (those that exist), the shown
// sheet first so its pages win the budget; never below 0.6 pixels per point, where small text
// would blur. `pixels_per_point` is the display's, and
// `texture_side` its largest texture side (0 when unknown).
std::vector<PreviewWish> plan_preview_wishes(std::span<const print::Sheet> sheets,
                                             std::span<const folionix::pages::DisplaySize> sizes,
                                             std::uint64_t shown, float pixels_per_point,
                                             std::uint32_t texture_side);

// The scale's part of a preview image's render key: the scale in 1/65536 steps, so a change
// smaller than a step never asks for a new image.
std::uint64_t preview_scale_key(float scale);

}  // namespace folionix::ui::print_ui
