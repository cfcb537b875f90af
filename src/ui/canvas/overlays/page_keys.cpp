#include "ui/canvas/overlays/page_keys.hpp"

#include "ui/forms/field_selection.hpp"

namespace folionix::ui::canvas {

PageKeyOutcome page_keys(const PageKeyInput& in) {
    PageKeyOutcome out;
    // A link selection belongs to the link tool alone, whatever holds the focus.
    const bool link_kept = in.link_tool && in.link;
    if (!in.link_tool && in.link) out.clear_link = true;
    if (in.widget_focused) return out;

    // Comments: Escape first, so Escape and Delete together only deselect.
    bool comment = in.comment.has_value();
    if (in.escape) {
        if (in.drawing_comment) {
            out.cancel_comment_drawing = true;
        } else {
            if (comment) out.clear_comment = true;
            else if (in.comment_tool) out.leave_comment_tool = true;
            comment = false;
        }
    }
    // While a shape is being placed its vertices take Delete and Backspace, not the selection.
    if (in.del && in.may_change_comments && comment && !in.drawing_comment) {
        out.clear_comment = true;
        out.edit = engine::EditOp{engine::EditOp::DeleteComment{*in.comment}};
    }

    if (in.form_mode) {
        if (in.placing_field && in.escape) {
            out.cancel_field_placement = true;
        } else if (in.field) {
            if (in.del) {
                // The key takes the selection as the delete, as the menu's "Delete" does.
                ui::forms::FieldSelection selection{*in.field, in.fields};
                out.edit = ui::forms::take_pending_edit(selection);
                out.clear_fields = true;
            } else if (in.escape) {
                out.clear_fields = true;
            }
        }
    }

    if (in.content_mode && in.content && !in.text_box_open) {
        if (in.del) {
            out.edit = engine::EditOp{
                engine::EditOp::DeleteAddedItem{in.content->first, in.content->second}};
            out.clear_content = true;
        } else if (in.escape) {
            out.clear_content = true;
        }
    }

    if (link_kept) {
        if (in.del) {
            out.edit = engine::EditOp{engine::EditOp::DeleteLink{in.link->first, in.link->second}};
            out.clear_link = true;
        } else if (in.escape) {
            out.clear_link = true;
        }
    }
    return out;
}

}  // namespace folionix::ui::canvas
