#pragma once

#include <optional>
#include <string>

#include "edit/objects/added_item.hpp"
#include "engine/commands/edit_records.hpp"

namespace folionix::engine {

// The editor's text box as the added-item library stores it: set in the chosen standard face
// unless the user chose a font program.
edit::AddedText added_text(const AddedItemSpec& box);

// Why adding the box, or changing a box to it, would be refused (a character that neither its
// font nor any installed face draws, a size out of range...); none when it would be written.
std::optional<std::string> text_box_refusal(const AddedItemSpec& box);

}  // namespace folionix::engine
