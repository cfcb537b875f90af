/*
 * Turns one arrow-key step into an edit operation for whatever is selected on the canvas.
 * nudge_delta converts the step from screen directions to PDF units, and nudge_edit builds the
 * move from that delta. nudge_edit asks nudge_page first, so both follow the same order of picked
 * objects, image, added item. The picked-objects branch also changes state, because translate
 * stores the moved copy needed for reselection.
 */
#include "ui/canvas/tools/object_nudge.hpp"

#include <cmath>

#include "engine/session/canvas_geometry.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/canvas/tools/fill_sign_placement.hpp"

namespace folionix::ui::canvas {

namespace {

bool image_nudgeable(const ImageCanvasState& images) {
    return images.selection.mode == ImageMode::Selected &&
           images.selection.drag == ImageDrag::None;
}

}  // namespace

std::expected<engine::Point, std::string> nudge_delta(const LaidOutPage& laid_out,
                                                      const PageGeometry& geometry, float dx,
                                                      float dy) {
    const float cx = (laid_out.rect.min.x + laid_out.rect.max.x) / 2;
    const float cy = (laid_out.rect.min.y + laid_out.rect.max.y) / 2;
    const ScreenPoint right = page_direction(laid_out, cx, cy, 1, 0);
    const ScreenPoint down = page_direction(laid_out, cx, cy, 0, 1);
    // Each key direction is weighted by its unit vector on the shown page. With right = (0, 1) and
    // down = (-1, 0), a step of dx = 1, dy = 0 becomes shown (0, 1).
    const double shown_x = double(dx) * right.x + double(dy) * down.x;
    const double shown_y = double(dx) * right.y + double(dy) * down.y;
    auto delta = engine::view_delta_to_page(geometry, shown_x, shown_y);
    if (!delta) return std::unexpected(std::move(delta.error()));
    if (delta->x == 0 && delta->y == 0) return std::unexpected(std::string("no movement"));
    return *delta;
}

std::optional<std::uint64_t> nudge_page(const CanvasTools& tools) {
    const ObjectSelection& objects = tools.objects;
    // A drag of picked objects ends the search here instead of falling through to the image or the
    // added item.
    if (objects.drag_mode != ObjectSelection::DragMode::Idle) return std::nullopt;
    if (objects.page && !objects.objects.empty()) return objects.page;
    if (image_nudgeable(tools.images) && tools.images.selected_record() != nullptr)
        return tools.images.selection.page;
    if (tools.text_boxes.selected && !tools.text_boxes.drag && !tools.text_boxes.box)
        return tools.text_boxes.selected->first;
    return std::nullopt;
}

std::optional<engine::EditOp> nudge_edit(CanvasTools& tools, engine::Point delta) {
    // Checked before anything else, since translate would already overwrite `moved`. A NaN or
    // infinite delta therefore leaves the selection untouched.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !nudge_page(tools))
        return std::nullopt;
    ObjectSelection& objects = tools.objects;
    if (objects.page && !objects.objects.empty())
        return objects.translate(*objects.page, delta.x, delta.y);
    if (const ImageRecord* image = tools.images.selected_record();
        image != nullptr && image_nudgeable(tools.images)) {
        const engine::Rect& r = image->placement;
        // Both corners shift by the same delta, so the image keeps its width and height.
        const engine::Rect to{r.x0 + delta.x, r.y0 + delta.y, r.x1 + delta.x, r.y1 + delta.y};
        return image_edit(engine::ImageAction{engine::ImageAction::Move{to}},
                          tools.images.selection.page, tools.images.selection.image);
    }
    // No drag check is needed here: nudge_page found a page and the two earlier branches did not
    // apply, so the idle added item is what it found.
    if (const auto& item = tools.text_boxes.selected) {
        return engine::EditOp{engine::EditOp::MoveObjects{
            {{item->second, static_cast<std::uint64_t>(ObjectKind::AddedItem)}}, item->first,
            delta.x, delta.y}};
    }
    return std::nullopt;
}

}  // namespace folionix::ui::canvas
