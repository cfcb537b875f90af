#include "pages/rect_value.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace folionix::pages {

std::optional<geom::Rect> rect_value(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array) {
        return std::nullopt;
    }
    std::array<double, 4> n{};
    std::size_t count = 0;
    for (const cos::Object& element : *array) {
        const cos::SharedObject item = element.as_reference() ? document.resolve(element) : nullptr;
        const auto number = (item ? *item : element).as_number();
        if (!number) {
            continue;
        }
        if (count == n.size() || !std::isfinite(*number)) {
            return std::nullopt;
        }
        n[count++] = *number;
    }
    if (count != n.size()) {
        return std::nullopt;
    }
    return geom::Rect{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]),
                      std::max(n[1], n[3])};
}

}  // namespace folionix::pages
