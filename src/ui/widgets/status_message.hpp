#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::ui::widgets {

// A status message stays this long after the first frame that showed it.
inline constexpr double status_display_seconds = 3.5;
// While a notice is up the window repaints this often, so it disappears on time without input.
inline constexpr double status_repaint_seconds = 0.1;

// Information goes by itself after the display time; an error waits until the user has read it:
// it stays until the next click or key press after it was first shown.
enum class StatusKind : std::uint8_t { Information, Error };

// Whether a message, in the English words it was written in (before its placeholders are
// filled, where the caller still has them), reports that something failed or was refused.
StatusKind status_kind_of(std::string_view text);

// One frame of the status line over the message record (`text`, and `since`: the input time of
// the first frame that showed it, 0 until then). Starts the message's time on its first frame and
// ends information once it has been shown longer than the display time, and an error at the
// first frame with a user action (`acted`: a click or a key press) after the one that first
// showed it. Answers the seconds the message still has (infinite for an error, which has no
// time of its own), or none when there is nothing to draw.
std::optional<double> advance_status_message(std::optional<std::string>& text, double& since,
                                             double now,
                                             StatusKind kind = StatusKind::Information,
                                             bool acted = false);

// How far the job progress panel's bottom edge stands above the window's bottom edge.
inline constexpr float kProgressPanelMargin = 48;

// Where the status notice sits: centred over the window's bottom edge, 28 points above it, or
// 10 points above a job progress panel of `panel_height` points; its text wraps at the window
// width less 64 points, within 1 to 560 points.
struct StatusNoticePlacement {
    float centre_x = 0;
    float bottom = 0;
    float wrap_width = 0;
    bool operator==(const StatusNoticePlacement&) const = default;
};
StatusNoticePlacement status_notice_placement(float left, float top, float width, float height,
                                              float panel_height);

}  // namespace folionix::ui::widgets
