#pragma once

#include <cstdint>
#include <string>

// The arithmetic of the progress and notice toasts: their widths from the screen's, the bar's
// filled part, its track and the moving highlight, and the Action Wizard's progress text.
namespace folionix::ui::toasts {

// The progress body: the screen width less 64 points, kept within 160..340.
float progress_body_width(float screen_width);
// The notice's wrap width: the screen width less 64 points, at least 1 and at most 560.
float notice_wrap_width(float screen_width);
// The filled part of a bar `bar_width` wide at `eased` progress; none (0) below half a point.
float bar_fill_width(float bar_width, float eased);
// The highlight's offset from the bar's left: it sweeps 160 points a second over the filled
// part and its 48-point tail, then starts again.
float highlight_offset(double seconds, float fill_width);
// The bar's track: the toast's text colour with its opacity scaled by 0.18, so that an empty bar
// still shows, faintly, on either theme's toast.
std::uint32_t track_colour(std::uint32_t text_rgba);
// "Running action… file {d} of {t}", translated: the file being worked on, within 1..total.
std::string action_progress_text(std::uint64_t done, std::uint64_t total);
// The percentage shown beside the title, without "%": the whole percents reached ("42" for
// 0.426), so a job not yet done never shows "100"; float noise does not drop a percent (0.29
// gives "29").
std::string progress_percent(float fraction);

}  // namespace folionix::ui::toasts
