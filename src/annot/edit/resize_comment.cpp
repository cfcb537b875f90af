// Resizing drawings, stamps and boxes.
#include "annot/edit/resize_comment.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "annot/edit/ink_list.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/edit/text_box_fit.hpp"
#include "cos/utf8.hpp"

#include <fmt/format.h>

namespace folionix::annot {
namespace {

AnnotError too_small() {
    return AnnotError::message("invalid rectangle (too small)");
}

Box ordered_box(const Box& corners) {
    return {std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
            std::max(corners[0], corners[2]), std::max(corners[1], corners[3])};
}

bool coordinates_acceptable(const Box& box) {
    return std::all_of(box.begin(), box.end(), acceptable_number);
}

// One axis of the ink mapping: from the strokes' extent onto the target's.
double map_axis(double value, double low, double high, double target_low, double target_high) {
    if (!(low < high))
        return (target_low + target_high) / 2;
    return target_low + (value - low) / (high - low) * (target_high - target_low);
}

Result<void> resize_stamp(cos::Document& document, cos::ObjectId id, const Box& corners,
                          const EditContext& context) {
    const Box box = ordered_box(corners);
    if (!coordinates_acceptable(box) || !(box[0] < box[2]) || !(box[1] < box[3]))
        return std::unexpected(too_small());
    // The appearance is kept: its bounding box is mapped onto the new Rect.
    return set_stamp_rect(document, id, box, context);
}

Result<void> resize_ink(cos::Document& document, cos::ObjectId id, const cos::Dictionary& entries,
                        const Box& corners, const EditContext& context) {
    std::vector<Stroke> strokes = read_ink_strokes(document, entries);
    const auto bounds = ink_bounds(strokes);
    if (!bounds)
        return std::unexpected(AnnotError::message("the drawing has no strokes"));
    const Box& b = *bounds;
    const std::vector<double> old_numbers = resolve_numbers(document, entries.get("Rect"));
    const Box old =
        old_numbers.size() == 4
            ? ordered_box({old_numbers[0], old_numbers[1], old_numbers[2], old_numbers[3]})
            : b;
    // Never negative, and a NaN in the old Rect counts as no margin.
    const auto margin = [](double d) { return d > 0 ? d : 0.0; };
    const Box low_high{margin(b[0] - old[0]), margin(b[1] - old[1]), margin(old[2] - b[2]),
                       margin(old[3] - b[3])};
    const Box box = ordered_box(corners);
    const Box target{box[0] + low_high[0], box[1] + low_high[1], box[2] - low_high[2],
                     box[3] - low_high[3]};
    if (!coordinates_acceptable(box) || box[2] - box[0] < 1 || box[3] - box[1] < 1 ||
        target[2] < target[0] || target[3] < target[1])
        return std::unexpected(too_small());
    for (Stroke& stroke : strokes) {
        for (Point& p : stroke)
            p = {map_axis(p.x, b[0], b[2], target[0], target[2]),
                 map_axis(p.y, b[1], b[3], target[1], target[3])};
    }
    if (auto written = write_ink(document, id, strokes, box, context); !written)
        return written;
    return refresh_or_restore(document, id, entries);
}

}  // namespace

Result<void> resize_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                            const Box& corners, const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (!dictionary_of(*document.get_object(id.number)))
        return std::unexpected(AnnotError(cos::Error::not_dictionary(id)));
    const cos::Dictionary entries = comment_entries(document, id.number);
    const auto subtype_name = entries.get_name("Subtype");
    const std::string kind = subtype_name ? cos::utf8::decode_lossy(*subtype_name) : std::string();
    if (kind == "Ink")
        return resize_ink(document, id, entries, corners, context);
    if (kind == "Stamp")
        return resize_stamp(document, id, corners, context);
    if (kind == "Square" || kind == "Circle" || kind == "FreeText")
        return place_text_box(document, id, corners, context, false);
    // A comment without a kind is named by its empty kind, as every other kind is by its own.
    return std::unexpected(AnnotError::message(fmt::format("{} comments can't be resized", kind)));
}

}  // namespace folionix::annot
