#include "pages/rect_value.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace folionix::pages {

std::optional<geom::Rect> rect_value(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    // A box written in place is read where it is: resolving it would copy it, and a page list
    // reads a box or two of every page.
    cos::SharedObject resolved;
    if (value->as_reference()) {
        resolved = document.resolve(*value);
        value = resolved.get();
    }
    const cos::Array* array = value->as_array();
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
