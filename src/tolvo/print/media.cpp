#include "tolvo/print/media.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace folionix::tolvo_print {

int points_to_media_units(double points) {
    return static_cast<int>(std::round(points * 2540 / 72));
}

std::optional<MediaSize> choose_media(std::span<const MediaSize> sizes, double width_points,
                                      double height_points) {
    const int a = points_to_media_units(std::min(width_points, height_points));
    const int b = points_to_media_units(std::max(width_points, height_points));
    for (const MediaSize& size : sizes) {
        const int short_side = std::min(size.width, size.length);
        const int long_side = std::max(size.width, size.length);
        if (std::abs(short_side - a) <= kMediaTolerance &&
            std::abs(long_side - b) <= kMediaTolerance)
            return size;
    }
    return std::nullopt;
}

double imageable_margin(const MediaSize& size) {
    const int widest = std::max({size.bottom, size.left, size.right, size.top, 0});
    return widest * 72.0 / 2540;
}

}  // namespace folionix::tolvo_print
