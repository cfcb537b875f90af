/*
 * Multiplies the frame's wheel amounts in place by the wanted step over the toolkit's own, so a
 * second call in the same frame would scale them again.
 */
#include "ui/theme/wheel_speed.hpp"

#include <imgui.h>

#include <cmath>

namespace folionix::ui::theme {

void set_toolkit_wheel_speed(ImGuiIO& io, float line_points, float zoom, bool ctrl_held) {
    if (ctrl_held) return;
    const ImFont* font = io.FontDefault;
    if (font == nullptr && !io.Fonts->Fonts.empty()) font = io.Fonts->Fonts[0];
    if (font == nullptr) return;
    // The toolkit's own step per wheel line, in its pixels.
    const float toolkit_line = 5 * font->FontSize * io.FontGlobalScale;
    // With a 16-pixel font at scale 1 the toolkit's step is 80, so 100 points at zoom 1 give a
    // factor of 1.25.
    const float factor = line_points * zoom / toolkit_line;
    // A font size or scale of zero makes the division infinite or NaN; the wheel then stays as it
    // came.
    if (!std::isfinite(factor) || factor <= 0) return;
    io.MouseWheel *= factor;
    io.MouseWheelH *= factor;
}

}  // namespace folionix::ui::theme
