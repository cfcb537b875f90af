#pragma once

#include <string_view>

#include "engine/session/open_document.hpp"
#include "forms/button_action.hpp"

namespace folionix::ui {
struct AppCore;
}

// What a push button of a form does when the user clicks it on the page.
namespace folionix::ui::canvas {

struct TabView;

// Carries the button's action out in the frame of the click: navigation and the link prompt
// at once, a reset or hide as the tab's queued edit, a form submission or an unknown named
// action only as a status line.
void run_button_action(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                       std::string_view button, const folionix::forms::ButtonAction& action);

// The button clicked in this frame, if any, taken from the view and carried out.
void pushed_button_step(AppCore& app, TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
