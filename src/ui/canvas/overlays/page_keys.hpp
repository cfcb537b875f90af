#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/menus/context_menus.hpp"

// Delete (or Backspace) and Escape on the page view while no widget holds the keyboard focus:
// each editing mode's selection, in a fixed order, is deleted through one queued edit or
// cleared.
namespace folionix::ui::canvas {

struct PageKeyInput {
    bool escape = false;
    bool del = false;  // Delete or Backspace
    bool widget_focused = false;

    // Comments.
    bool may_change_comments = false;
    bool comment_tool = false;     // the comment tool is current
    bool drawing_comment = false;  // a comment is being drawn
    std::optional<engine::CommentRef> comment;
    // Form fields (the mode: forms tool or form workspace, not suspended).
    bool form_mode = false;
    bool placing_field = false;
    std::optional<menus::FieldWidgetRef> field;  // the current field widget
    std::vector<menus::FieldWidgetRef> fields;   // the other selected widgets
    // Page content (the mode: a content tool or the edit workspace).
    bool content_mode = false;
    bool text_box_open = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> content;  // page, added item
    // Links.
    bool link_tool = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> link;  // page, link
};

struct PageKeyOutcome {
    std::optional<engine::EditOp> edit;  // replaces the tab's queued edit
    bool cancel_comment_drawing = false;
    bool clear_comment = false;
    bool leave_comment_tool = false;
    bool cancel_field_placement = false;  // consumes the Escape press
    bool clear_fields = false;
    bool clear_content = false;
    bool clear_link = false;
};

PageKeyOutcome page_keys(const PageKeyInput& in);

}  // namespace folionix::ui::canvas
