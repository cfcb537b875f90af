#pragma once

#include <functional>
#include <optional>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/theme/theme.hpp"

namespace folionix::ui {
struct ToolRecords;
namespace exports {
struct State;
}
}  // namespace folionix::ui

// The toasts near the bottom of the window: a progress toast while a background job reports
// progress, in the colours of the opposite theme.
namespace folionix::ui::toasts {

struct ToastJob {
    std::string title;
    float fraction = 0;  // 0 to 1
    bool cancellable = false;
};

struct ProgressLook {
    std::uint32_t text_colour = 0xffffffff;  // 0xRRGGBBAA
    std::uint32_t accent = 0x1b63e0ff;
    bool animations = true;
    double time = 0;  // seconds
};

// The header row: the title in `text_colour`, the percentage of `fraction` at the right end of
// a row `width` wide.
void progress_header(const ToastJob& job, std::uint32_t text_colour, float fraction, float width);
// The Cancel button at the right end; `cancel_requested` is whether it was clicked this frame.
void progress_cancel(std::uint32_t text_colour, bool& cancel_requested, float width);

// Title and percentage, the bar, and a Cancel row for a job that can be stopped, which writes
// `cancel` (whether it was clicked this frame). Drawn inside the toast's own window.
void progress_toast_body(const ToastJob& job, float screen_width, float eased,
                         const ProgressLook& look, bool& cancel);

// A notice's text wrapped at the notice width, dark on a light toast and light on a dark one.
void notice_message(float screen_width, std::string_view text, const theme::Palette& palette);

// The progress toast of the running job it shows (`toast_job_card`), if any; its Cancel asks the
// job to stop (`cancel_held` for the card of the job the document waits for, `held`: a save or an
// edit on a worker). The optimiser and the print jobs are on the card over the window instead.
// Call once per frame after the window's content so it lies above it.
void job_toasts(exports::State& exports, ToolRecords& tools, bool animations_on, double time,
                std::optional<ToastJob> held, const std::function<void()>& cancel_held);
// The height of the progress toast drawn in this frame; 0 when none was.
float progress_toast_height();

}  // namespace folionix::ui::toasts
