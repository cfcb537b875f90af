#pragma once

#include <string_view>

#include "ui/automation/link.hpp"

// What the automation methods reach of the application and the window. The window implements it
// over the application state; tests implement it over a few fields.
namespace folionix::ui::control {

struct WindowMetrics {
    float width = 0;   // points
    float height = 0;  // points
    float pixels_per_point = 1;
};

class Host {
  public:
    virtual ~Host() = default;

    virtual Json state_snapshot() = 0;
    // Every comment of the shown document in page order; null when no document is shown.
    virtual Json comments() = 0;
    virtual WindowMetrics window() = 0;
    virtual Json list_commands() = 0;
    // Runs a registered command: {"ran": id} or the command service's error.
    virtual Reply run_command(std::string_view id) = 0;
    // One panel operation, or the default layout when `reset` is set.
    virtual Reply apply_panel_op(bool reset, const Json& params) = 0;
    // Applies the option as --NAME VALUE would: the parser's error text on failure.
    virtual Reply set_option(std::string_view name, std::string_view value) = 0;
    virtual Reply open(std::string_view path) = 0;
    // True when the window closes; false when the save prompt is shown instead.
    virtual bool request_quit() = 0;
    virtual void request_inner_size(float width, float height) = 0;
    // Asks for another frame soon, from the interface thread.
    virtual void request_repaint() = 0;
};

}  // namespace folionix::ui::control
