#include "ui/commands/image_redaction.hpp"

#include <cmath>

namespace folionix::ui::commands {

engine::Quad image_redaction_quad(const engine::Rect& rect) {
    // fmin and fmax return the other argument when one is NaN.
    const double left = std::fmin(rect.x0, rect.x1);
    const double right = std::fmax(rect.x0, rect.x1);
    const double bottom = std::fmin(rect.y0, rect.y1);
    const double top = std::fmax(rect.y0, rect.y1);
    return {left, top, right, top, left, bottom, right, bottom};
}

}  // namespace folionix::ui::commands
