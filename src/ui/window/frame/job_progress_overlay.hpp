#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/menus/panel_routines.hpp"

namespace folionix::ui {
struct App;
struct WindowCommands;
}  // namespace folionix::ui

// The card over the middle of the window while the optimiser or a print job runs: what it is
// doing, how far it is, and a Cancel for a job that can be stopped.
namespace folionix::ui::widgets {

struct JobProgressOverlay {
    std::optional<std::string> label;  // none: no card
    float fraction = 0;
    // The optimiser's shared record, whose flag its Cancel sets; none for a print job, which
    // runs until the spooler has the document.
    std::shared_ptr<panels::OptimizeShared> job;

    // The bar as drawn: it moves from `from` to `to` over the animation time from `since`.
    float from = 0;
    float to = 0;
    double since = 0;
};

// The share the bar shows: clamped to 0..1, and 0 for a share that is not a number.
float overlay_fraction(float fraction);
// The bar's value at `now` on its way to `target`: over 0.2 s from where it stood when the
// target changed, or at once when animations are off.
float overlay_bar_value(JobProgressOverlay& overlay, float target, double now, bool animate);

// The card's content: the label, the bar at `value` and, for a job that can be stopped, Cancel;
// whether Cancel was clicked this frame.
bool progress_card(const JobProgressOverlay& overlay, float value);

// Once per frame, after the dialogs: the card, when a job has set a label; a repaint in 33 ms
// keeps its bar moving, and its Cancel sets the job's cancel flag.
void job_progress_overlay(App& app, double now, WindowCommands& commands);

}  // namespace folionix::ui::widgets
