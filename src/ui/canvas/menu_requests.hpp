#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/commands/edit_op.hpp"

// What the canvas's context menu asks of the page view. The menu is drawn before the pages in
// the frame; the page view carries these out after the frame, so nothing the menu does changes
// the document or the window under the canvas still being drawn.
namespace folionix::ui::canvas {

struct MenuCommand {
    struct QueueEdit {
        engine::EditOp op;  // becomes the tab's pending operation, replacing any there
    };
    struct ShowCommentsPanel {};
    struct CommentProperties {
        std::uint64_t page = 0;
        std::uint64_t object = 0;  // the comment's index among the page's annotations
    };
    struct CopyImage {
        std::uint64_t page = 0;
        std::uint64_t image = 0;  // index among the page's objects
        bool original = false;    // the stored file rather than a bitmap
    };
    std::variant<std::monostate, QueueEdit, ShowCommentsPanel, CommentProperties, CopyImage> value;
};

// The embedded file of a file-attachment comment, to save through a picker or to open in a
// new tab.
struct AttachmentRequest {
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;  // the comment's index among the page's annotations
    bool open_in_tab = false;
};

// The form-field menu's dialogs.
struct FieldRequest {
    struct Properties {};
    struct Duplicate {
        std::string field;  // full name
    };
    std::variant<std::monostate, Properties, Duplicate> value;
};

}  // namespace folionix::ui::canvas
