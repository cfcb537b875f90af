/*
 * Walks each field's widgets once and files their boxes under their page, converted by
 * displayed_box; pages without widgets keep an empty list.
 */
#include "engine/office/page_widgets.hpp"

#include "engine/office/export_office.hpp"

namespace folionix::engine::office {

std::vector<std::vector<std::array<double, 4>>> widget_boxes_by_page(
    const forms::FieldList& fields, const std::vector<PageInfo>& pages) {
    std::vector<std::vector<std::array<double, 4>>> out(pages.size());
    for (const forms::Field& field : fields.fields) {
        for (const forms::Widget& widget : field.widgets) {
            if (widget.hidden || !widget.page || *widget.page >= pages.size()) continue;
            const auto& r = widget.rect;
            // Written as a negation so that a NaN corner is dropped too, like an empty or reversed
            // rectangle: {10, 5, 10, 20} has no width.
            if (!(r[2] > r[0] && r[3] > r[1])) continue;
            out[*widget.page].push_back(displayed_box(pages[*widget.page], r));
        }
    }
    return out;
}

}  // namespace folionix::engine::office
