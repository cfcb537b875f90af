#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/canvas/field_editor.hpp"

namespace folionix::ui::canvas {

// The inline editor already running on widget `widget` of the field named `field_name` (compared
// byte for byte), or null when there is none or it edits another field or widget.
inline const FieldEditorText* field_edit_for(const std::optional<FieldEditorText>& edit,
                                             std::string_view field_name, std::uint64_t widget) {
    if (!edit || edit->full_name != field_name || edit->widget != widget) return nullptr;
    return &*edit;
}

}  // namespace folionix::ui::canvas
