/*
 * Reads boxes and dictionaries out of document objects and finds the mark that holds a box. Boxes
 * leave here ordered low to high, which the containment test needs, as it compares lower edges
 * with lower and upper with upper.
 */
#include "redact/xobject_reading.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace folionix::redact {

namespace {

// The lower and upper of a pair, a NaN giving way to the other.
std::pair<double, double> ordered(double a, double b) {
    // The pair (NaN, 5) becomes (5, 5), an extent of zero; two NaNs stay NaN.
    if (std::isnan(a)) a = b;
    if (std::isnan(b)) b = a;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

std::optional<Area> read_box(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr)
        return std::nullopt;
    std::vector<double> n;
    for (const cos::Object& element : *array) {
        if (element.kind() == cos::Kind::Integer || element.kind() == cos::Kind::Real)
            n.push_back(*element.as_number());
    }
    if (n.size() != 4)
        return std::nullopt;
    const auto [x0, x1] = ordered(n[0], n[2]);
    const auto [y0, y1] = ordered(n[1], n[3]);
    return Area{x0, y0, x1, y1};
}

std::optional<cos::Dictionary> resolve_dictionary(const cos::Document& document,
                                                  const cos::Object& value) {
    return document.resolve_dict(value);
}

std::optional<std::size_t> containing_mark(std::span<const Area> marks, const Area& box) {
    constexpr double kSlack = 0.01;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Area& m = marks[i];
        // A box starting at 9.995 fits a mark starting at 10, one starting at 9.98 does not. A NaN
        // edge fails its comparison, so such a box lies in no mark.
        if (box.x0 >= m.x0 - kSlack && box.y0 >= m.y0 - kSlack && box.x1 <= m.x1 + kSlack &&
            box.y1 <= m.y1 + kSlack)
            return i;
    }
    return std::nullopt;
}

}  // namespace folionix::redact
