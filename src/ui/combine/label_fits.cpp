#include "ui/combine/label_fits.hpp"

#include <string>

#include <imgui.h>

#include "ui/bidi/bidi_display.hpp"

namespace folionix::ui::combine_grid {

bool label_fits(std::string_view text, ImFont& font, float points, float width) {
    // Measured as drawn: joined Arabic letters are not as wide as the letters apart.
    const std::string shown = bidi::as_drawn(text);
    const ImVec2 size = font.CalcTextSizeA(points, FLT_MAX, 0.0f, shown.data(),
                                           shown.data() + shown.size());
    return width >= size.x;
}

}  // namespace folionix::ui::combine_grid
