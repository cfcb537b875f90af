#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace folionix::ui::theme {

// A face's vertical metrics in ems; the descent is negative.
struct VerticalMetrics {
    double ascent = 0;
    double descent = 0;
    double line_gap = 0;
};

// The face's line metrics, or none when it can't be parsed, has no units per em or gives a
// value that is not finite. Fonts that ask for their typographic metrics (OS/2 fsSelection bit 7)
// get those; others the horizontal header's, with the OS/2 values standing in when that header
// holds zeros (as some CJK collections do).
std::optional<VerticalMetrics> vertical_metrics(std::span<const std::uint8_t> font,
                                                unsigned face_index = 0);

// How an interface font sits on the line: a vertical offset (in ems) that centres its glyphs where
// the reference font's would be, and the toolkit flag of its entry.
struct InterfaceFontPlacement {
    float offset_factor = 0;
    bool flag = true;
};

// The built-in families keep their own placement (the monospace one also the caller's flag);
// any other font is shifted by the difference of its metrics to the reference face's, or not at
// all when either can't be read.
InterfaceFontPlacement interface_font_placement(std::string_view name,
                                                std::span<const std::uint8_t> font,
                                                std::span<const std::uint8_t> reference,
                                                bool caller_flag, unsigned face_index = 0);

}  // namespace folionix::ui::theme
