#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/canvas/pending_edit.hpp"

namespace folionix::ui::canvas {

// The inline editor already running on widget `widget` of the field named `field_name` (compared
// byte for byte), or null when there is none or it edits another field or widget.
inline PendingEdit* field_edit_for(std::optional<PendingEdit>& edit, std::string_view field_name,
                                   std::uint64_t widget) {
    if (!edit || edit->field_name != field_name || edit->widget != widget)
        return nullptr;
    return &*edit;
}

}  // namespace folionix::ui::canvas
