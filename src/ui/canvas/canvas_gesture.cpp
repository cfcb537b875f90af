/*
 * Tests for and ends the pointer gestures whose state is spread over the members of CanvasTools.
 * The two functions mirror each other: a gesture added to the test also needs its reset in
 * cancel_gesture, or it would still count as in progress after a cancel.
 */
#include "ui/canvas/canvas_gesture.hpp"

namespace folionix::ui::canvas {

bool gesture_in_progress(const CanvasTools& tools) {
    // Placed measurement points count even with no button down, because that gesture is made of
    // separate clicks.
    return tools.rectangle_drag || tools.comment_drag || tools.links.drag_start ||
           tools.comments.drawing || !tools.measure.points.empty() ||
           tools.objects.drag_mode != ObjectSelection::DragMode::Idle ||
           tools.form.drag != FormDrag::None || tools.paragraphs.drag || tools.text_boxes.drag ||
           tools.images.selection.drag != ImageDrag::None ||
           tools.images.selection.mode == ImageMode::CroppingHandleDrag;
}

void cancel_gesture(CanvasTools& tools) {
    tools.rectangle_drag.reset();
    tools.band.reset();
    tools.comment_drag.reset();
    tools.links.drag_start.reset();
    tools.comments.drawing.reset();
    tools.measure.reset();
    tools.objects.drag_mode = ObjectSelection::DragMode::Idle;
    tools.paragraphs.drag.reset();
    tools.text_boxes.drag.reset();

    FormEditState& form = tools.form;
    // Only a band changes the selection back, and it must do so before the snapshot is dropped
    // below.
    if (form.drag == FormDrag::Band && form.snapshot) form.selection = *form.snapshot;
    if (form.drag != FormDrag::None) {
        form.snapshot.reset();
        form.drag = FormDrag::None;
        // The button is still down: it must not start a new field or band where it is.
        form.wait_for_release = true;
    }

    ImageSelection& image = tools.images.selection;
    image.drag = ImageDrag::None;
    // Only the handle drag is undone: the crop returns to its state at the start of the drag and
    // cropping itself stays open.
    if (image.mode == ImageMode::CroppingHandleDrag) {
        image.crop = image.crop_at_start;
        image.mode = ImageMode::Cropping;
    }
}

}  // namespace folionix::ui::canvas
