// Small services of the page-object operations (added items, images, group moves) and their
// refusals, shared by those operations and the run collectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Ends a text box's text object and restores the state saved before it.
void close_text_box(std::string& content);

// The content stream holding the start of an operation, from the joined content's stream ends.
std::size_t stream_index_of(std::span<const std::uint64_t> stream_ends,
                            const content::Operation& operation);
std::size_t stream_index_of_op(std::span<const content::Operation> operations,
                               std::span<const std::uint64_t> stream_ends, std::size_t index);

Error error_font_cannot_encode();
Error error_could_not_add_content();
Error error_image_has_no_area();
Error error_selected_object_missing();
Error error_added_item_geometry();
Error error_added_item_no_parameters();
Error error_added_item_no_rectangle();
Error error_page_content_undecodable();
Error error_page_content_too_large();

}  // namespace folionix::edit
