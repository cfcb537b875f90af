#pragma once

#include <cstdint>
#include <optional>

#include "ui/dialogs/comment_props.hpp"
#include "ui/dialogs/link_dialog.hpp"
#include "ui/dialogs/marks_form.hpp"
#include "ui/dialogs/stamp_dialog.hpp"

namespace folionix::ui::marks {

// The working records of the page marks, link, comment properties and custom stamp dialogs.
// The marks form lives for the whole run; the others exist while their dialog has data.
struct MarkDialogs {
    MarksDialogState marks;
    std::optional<links::LinkDialogState> link;
    std::optional<comment_props::CommentPropsForm> comment_props;
    stamps::CreateStampForm new_stamp;
    // The document the link or comment properties dialog was opened over, whose edit it makes.
    std::optional<std::uint64_t> document;
};

}  // namespace folionix::ui::marks
