/*
 * Computes new rectangles for selected form widgets, and for one rectangle being dragged on the
 * canvas. Arranging looks up the primary and the other widgets, rewrites copies of their
 * rectangles by aligning or distributing, and passes the results through `widget_moves` into one
 * batch edit; the fields passed in are not changed. Dragging is separate arithmetic with y
 * pointing down, while arranging works with y up, so top and bottom sit at different indexes in
 * the two halves.
 */
#include "ui/forms/field_arrange.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <string_view>
#include <vector>

#include "ui/forms/widget_moves.hpp"

namespace folionix::ui::forms {

namespace {

using Box = std::array<double, 4>;  // x0, y0, x1, y1 in page space (y up)

struct Placed {
    SelectedWidget at;
    Box rect;
};

// The first field with a matching name decides the result: if its widget index is out of range,
// the search ends there without trying later fields.
std::optional<Box> widget_rect(std::span<const folionix::forms::Field> fields,
                               const SelectedWidget& at) {
    for (const folionix::forms::Field& field : fields) {
        if (field.name != at.field)
            continue;
        if (at.widget >= field.widgets.size())
            return std::nullopt;
        return field.widgets[at.widget].rect;
    }
    return std::nullopt;
}

// `r` is a copy, and its width and height are taken before any edge changes. The alignment cases
// set both edges of one axis so the size survives; the size cases move one edge only.
Box aligned(Box r, const Box& ref, ArrangeChoice choice) {
    const double w = r[2] - r[0];
    const double h = r[3] - r[1];
    switch (choice) {
        case ArrangeChoice::Left:
            r[0] = ref[0], r[2] = ref[0] + w;
            break;
        case ArrangeChoice::Right:
            r[2] = ref[2], r[0] = ref[2] - w;
            break;
        case ArrangeChoice::Top:
            r[3] = ref[3], r[1] = ref[3] - h;
            break;
        case ArrangeChoice::Bottom:
            r[1] = ref[1], r[3] = ref[1] + h;
            break;
        case ArrangeChoice::CentreHorizontally: {
            const double c = (ref[0] + ref[2]) / 2;
            r[0] = c - w / 2, r[2] = c + w / 2;
            break;
        }
        case ArrangeChoice::CentreVertically: {
            const double c = (ref[1] + ref[3]) / 2;
            r[1] = c - h / 2, r[3] = c + h / 2;
            break;
        }
        case ArrangeChoice::SameWidth:
            // The left edge stays and the right edge moves.
            r[2] = r[0] + (ref[2] - ref[0]);
            break;
        case ArrangeChoice::SameHeight:
            // The top edge stays, so the field grows or shrinks downwards: a field from 100 to 120
            // matched to a height of 30 becomes 90 to 120.
            r[1] = r[3] - (ref[3] - ref[1]);
            break;
        case ArrangeChoice::SameSize:
            r[2] = r[0] + (ref[2] - ref[0]);
            r[1] = r[3] - (ref[3] - ref[1]);
            break;
        // The two distribute choices are handled by `distribute`, so here they leave the rectangle
        // as it is.
        default:
            break;
    }
    return r;
}

// Equal gaps between neighbours, the outermost fields keeping their outer edges.
void distribute(std::vector<Placed>& all, bool horizontal) {
    // The total order of doubles, so a NaN coordinate can't break the sort.
    const auto key = [horizontal](const Placed& p) { return horizontal ? p.rect[0] : -p.rect[3]; };
    // Orders the fields left to right, or top to bottom through the negated top edge. The walk
    // below relies on this order, and fields with equal keys keep their selection order.
    std::ranges::stable_sort(all, [&](const Placed& a, const Placed& b) {
        return std::strong_order(key(a), key(b)) < 0;
    });
    const std::size_t n = all.size();
    double sizes = 0;
    for (const Placed& p : all)
        sizes += horizontal ? p.rect[2] - p.rect[0] : p.rect[3] - p.rect[1];
    const double span = horizontal ? all.back().rect[2] - all.front().rect[0]
                                   : all.front().rect[3] - all.back().rect[1];
    // Widths 20, 30 and 10 over a span of 100 leave a gap of (100 - 60) / 2 = 20, putting the left
    // edges at 0, 40 and 90. The gap is negative when the sizes exceed the span, and the fields
    // then overlap evenly. The caller passes at least three fields, so n - 1 is never zero.
    const double gap = (span - sizes) / static_cast<double>(n - 1);
    double at = horizontal ? all.front().rect[0] : all.front().rect[3];
    for (Placed& p : all) {
        Box& r = p.rect;
        if (horizontal) {
            const double w = r[2] - r[0];
            r[0] = at, r[2] = at + w;
            at = r[2] + gap;
        } else {
            const double h = r[3] - r[1];
            r[3] = at, r[1] = at - h;
            at = r[1] - gap;
        }
    }
}

std::string_view batch_label(ArrangeChoice choice) {
    switch (choice) {
        case ArrangeChoice::DistributeHorizontally:
        case ArrangeChoice::DistributeVertically:
            return "Distribute fields";
        case ArrangeChoice::SameWidth:
        case ArrangeChoice::SameHeight:
        case ArrangeChoice::SameSize:
            return "Match field sizes";
        default:
            return "Align fields";
    }
}

// Carries over just the names and rectangles for `widget_moves`. Fields and widgets keep their
// order, so a widget index from the selection still names the same widget in the copy.
std::vector<Field> interface_fields(std::span<const folionix::forms::Field> fields) {
    std::vector<Field> out;
    out.reserve(fields.size());
    for (const folionix::forms::Field& field : fields) {
        Field& copy = out.emplace_back();
        copy.full_name = field.name;
        for (const folionix::forms::Widget& widget : field.widgets)
            copy.widgets.emplace_back().rect = widget.rect;
    }
    return out;
}

}  // namespace

std::optional<engine::EditOp> arrange_fields(std::span<const folionix::forms::Field> fields,
                                             const SelectedWidget& primary,
                                             std::span<const SelectedWidget> others,
                                             ArrangeChoice choice) {
    const std::optional<Box> reference = widget_rect(fields, primary);
    if (!reference)
        return std::nullopt;
    std::vector<Placed> placed;
    for (const SelectedWidget& other : others) {
        // Targets that can't be found are dropped, and the rest are still arranged.
        if (const std::optional<Box> rect = widget_rect(fields, other))
            placed.push_back({other, *rect});
    }
    if (placed.empty())
        return std::nullopt;
    const bool distributing =
        choice == ArrangeChoice::DistributeHorizontally || choice == ArrangeChoice::DistributeVertically;
    if (distributing) {
        // Two found targets plus the primary make the minimum of three.
        if (placed.size() < 2)
            return std::nullopt;
        // When distributing, the primary is one of the fields being spread and may move itself. In
        // the other choices it is only the reference and gets no move.
        placed.push_back({primary, *reference});
        distribute(placed, choice == ArrangeChoice::DistributeHorizontally);
    } else {
        for (Placed& p : placed)
            p.rect = aligned(p.rect, *reference, choice);
    }
    std::vector<WidgetMove> moves;
    for (const Placed& p : placed)
        moves.push_back({p.at.field, p.at.widget, p.rect});
    std::vector<engine::EditOp> edits = widget_moves(moves, interface_fields(fields));
    if (edits.empty())
        return std::nullopt;
    return engine::EditOp{engine::EditOp::Batch{.name = std::string(batch_label(choice)),
                                                .operations = std::move(edits)}};
}

std::array<float, 4> drag_rect(const std::array<float, 4>& rect, const DragRecord& drag, float dx,
                               float dy, bool keep_aspect) {
    if (drag.kind < 2)
        return rect;
    if (drag.kind == 2)
        return {rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy};
    const bool left = drag.horizontal != 0;
    const bool upper = drag.vertical != 0;
    const float width = rect[2] - rect[0];
    const float height = rect[3] - rect[1];
    // A rectangle without height gets ratio 0, which sends it to the free resize below instead of
    // dividing by zero.
    const float ratio = height > 0 ? width / height : 0;
    std::array<float, 4> out = rect;
    if (keep_aspect && width > 0 && height > 0 && std::isfinite(ratio) && ratio > 0) {
        const float across = left ? width - dx : width + dx;
        // The vertical drag is converted to a width so that both directions can be compared and
        // the larger wins. For a 100 by 50 rectangle with its lower right corner dragged by (10,
        // 20), across is 110 and down is 70 * 2 = 140, giving 140 by 70.
        const float down = (upper ? height - dy : height + dy) * ratio;
        // A width of at least 4 * ratio is what keeps the height at 4 or more after the division.
        const float new_width = std::max({across, down, 4.0f, 4.0f * ratio});
        const float new_height = new_width / ratio;
        if (left)
            out[0] = rect[2] - new_width;
        else
            out[2] = rect[0] + new_width;
        if (upper)
            out[1] = rect[3] - new_height;
        else
            out[3] = rect[1] + new_height;
    } else {
        (left ? out[0] : out[2]) += dx;
        (upper ? out[1] : out[3]) += dy;
    }
    // A free resize can pull an edge past the opposite one, so the sides are put back in order:
    // moving the left edge of 0 to 100 by 130 gives 100 to 130.
    return {std::min(out[0], out[2]), std::min(out[1], out[3]), std::max(out[0], out[2]),
            std::max(out[1], out[3])};
}

}  // namespace folionix::ui::forms
