#pragma once

#include <array>
#include <span>

#include "ui/text/preview_placement.hpp"

namespace folionix::ui::edit_text {

// The job placed afresh, with no earlier placement to reuse: the paragraph as the overlay first
// draws it.
inline PreviewLayout place_fresh(const PreviewJob& job, const GlyphMetrics& metrics,
                                 std::span<const LineAnchor> anchors,
                                 const std::array<double, 4>& block_box, double line_spacing,
                                 float scale, float size_ratio, float box_width) {
    return place_preview_after(job, metrics, anchors, block_box, line_spacing, scale, size_ratio,
                               box_width, nullptr, nullptr)
        .layout;
}

}  // namespace folionix::ui::edit_text
