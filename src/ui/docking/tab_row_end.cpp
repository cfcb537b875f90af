#include "ui/docking/tab_row_end.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::docking {

float tab_row_end(std::span<const TabRect> tabs, float row_left, float limit) {
    float x = row_left;
    for (const TabRect& r : tabs) {
        const bool finite = std::isfinite(r.left) && std::isfinite(r.top) &&
                            std::isfinite(r.right) && std::isfinite(r.bottom);
        if (!finite) continue;
        const float width = r.right - r.left;
        const float height = r.bottom - r.top;
        if (width > 0 && height > 0 && width <= kMaxTabExtent && height <= kMaxTabExtent) {
            x = std::max(x, r.right);
        }
    }
    return std::isnan(limit) ? x : std::min(x, limit);
}

}  // namespace folionix::ui::docking
