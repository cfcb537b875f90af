/*
 * Stateless rules that turn what was typed in an editor into what leaving that editor does.
 */
#include "ui/canvas/overlays/typed_text_rule.hpp"

#include "base/white_space.hpp"

namespace folionix::ui::canvas {

LeaveTyped on_click_outside(bool typed) {
    return typed ? LeaveTyped::commit : LeaveTyped::close;
}

LeaveTyped on_escape(bool typed, bool asking) {
    if (asking)
        return LeaveTyped::stay;
    return typed ? LeaveTyped::ask : LeaveTyped::close;
}

bool has_typed_text(std::string_view opened, std::string_view now) {
    // Clearing a field that held text gives false, since nothing is left after the trim.
    return now != opened && !base::trim_white_space(now).empty();
}

}  // namespace folionix::ui::canvas
