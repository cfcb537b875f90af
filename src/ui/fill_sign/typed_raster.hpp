#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "fonts/signature_outlines.hpp"

// A typed signature as a picture: its outlines in the signature typeface filled black on a
// transparent ground, centred, without smoothing, so the same text always gives the same pixels.
namespace folionix::ui::fill_sign {

struct TypedRaster {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top; each pixel opaque black or transparent
};

// Sizes of the editor's Type tab and of a saved mark's preview.
inline constexpr std::uint32_t typed_tab_width = 920, typed_tab_height = 300;
inline constexpr std::uint32_t saved_preview_width = 480, saved_preview_height = 104;

// The laid-out text filled by the even-odd rule, one sample line through each row's middle.
TypedRaster rasterize_outlines(const folionix::fonts::SignatureOutlines& text, std::uint32_t width,
                               std::uint32_t height);
TypedRaster rasterize_typed(std::string_view text, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::ui::fill_sign
