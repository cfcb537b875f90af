/*
 * Converts the editor's text box into the library's record and asks the library whether it would
 * refuse it. The check goes through added_text, so it judges the same record that other callers of
 * the conversion get.
 */
#include "engine/commands/text_box_refusal.hpp"

#include "edit/objects/added_items.hpp"

namespace folionix::engine {

edit::AddedText added_text(const AddedItemSpec& box) {
    edit::AddedText text;
    text.text = box.text;
    text.font = box.font;
    text.x0 = box.rect.x0, text.y0 = box.rect.y0, text.x1 = box.rect.x1, text.y1 = box.rect.y1;
    text.size = box.size;
    text.r = box.colour[0], text.g = box.colour[1], text.b = box.colour[2];
    text.align = box.alignment;
    text.bold = box.bold ? 1 : 0;
    text.italic = box.italic ? 1 : 0;
    text.family = box.family;
    return text;
}

std::optional<std::string> text_box_refusal(const AddedItemSpec& box) {
    return edit::added_item_refusal(edit::AddedItem{added_text(box)});
}

}  // namespace folionix::engine
