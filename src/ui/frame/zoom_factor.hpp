#pragma once

#include <cstdint>
#include <optional>

// One zoom factor per frame for everything that zooms its content (page views, the card grid).
namespace folionix::ui::frame {

// The wheel zoom recorded by the frame's update, with the pass it was recorded in.
struct RecordedZoom {
    std::uint64_t pass = 0;
    float factor = 1;
};

// The recorded wheel zoom when it belongs to this pass and no pinch is going on; else the
// pinch's factor while one is active, else the frame's own zoom input (1 without any). A record
// left from an earlier pass is ignored. Factors that are not positive and finite count as 1.
float zoom_delta(const std::optional<RecordedZoom>& recorded, std::uint64_t current_pass,
                 std::optional<float> pinch, float frame_zoom = 1);

// Whether a factor zooms at all: differences of a thousandth or less are noise.
bool is_zoom_step(float factor);

}  // namespace folionix::ui::frame
