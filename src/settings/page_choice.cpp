#include "settings/page_choice.hpp"

#include <algorithm>

namespace folionix::settings {

std::vector<std::uint64_t> PageChoice::pages(std::uint64_t current, std::uint64_t count) const {
    std::vector<std::uint64_t> out;
    switch (kind) {
        case Kind::All:
            for (std::uint64_t i = 0; i < count; ++i) out.push_back(i);
            break;
        case Kind::Current:
            out.push_back(count == 0 ? 0 : std::min(current, count - 1));
            break;
        case Kind::Range: {
            const std::uint64_t start = first == 0 ? 0 : first - 1;
            const std::uint64_t end = std::min(last, count);
            for (std::uint64_t i = start; i < end; ++i) out.push_back(i);
            break;
        }
    }
    return out;
}

ScreenPoint page_point_to_screen(const ShownPage& p, float x, float y) {
    // A degenerate page must not divide by zero.
    const float u = x / std::max(p.width, 0.001f);
    const float v = y / std::max(p.height, 0.001f);
    float a = u, b = v;
    switch (p.rotation) {
        case 90: a = v, b = 1 - u; break;
        case 180: a = 1 - u, b = 1 - v; break;
        case 270: a = 1 - v, b = u; break;
        default: break;
    }
    return {p.left + (p.right - p.left) * a, p.bottom - (p.bottom - p.top) * b};
}

}  // namespace folionix::settings
