/*
 * Closes text boxes, maps operations to the content stream they start in, and builds the fixed
 * refusal messages of page-object edits. The stream lookups need ascending end offsets, counted in
 * the same joined bytes as the operations' spans.
 */
#include "edit/text/page_object_services.hpp"

#include <algorithm>

namespace folionix::edit {

// Needs an open BT inside a q. ET comes first because a text object may not hold Q.
void close_text_box(std::string& content) {
    content += "ET\nQ\n";
}

std::size_t stream_index_of(std::span<const std::uint64_t> stream_ends,
                            const content::Operation& operation) {
    if (stream_ends.empty())
        return 0;
    // Counts the ends at or before the start, so an operation starting exactly at an end belongs
    // to the next stream: with ends {10, 25}, start 9 gives 0 and start 10 gives 1.
    const auto at_or_before = static_cast<std::size_t>(
        std::upper_bound(stream_ends.begin(), stream_ends.end(), operation.span.start) -
        stream_ends.begin());
    // A start of 25 would give 2 there, so it is held to the last stream, 1.
    return std::min(at_or_before, stream_ends.size() - 1);
}

std::size_t stream_index_of_op(std::span<const content::Operation> operations,
                               std::span<const std::uint64_t> stream_ends, std::size_t index) {
    if (stream_ends.empty() || index >= operations.size())
        return 0;
    return stream_index_of(stream_ends, operations[index]);
}

Error error_font_cannot_encode() {
    return Error::message("Font cannot encode text");
}
Error error_could_not_add_content() {
    return Error::message("could not add the content");
}
Error error_image_has_no_area() {
    return Error::message("the image has no area");
}
Error error_selected_object_missing() {
    return Error::message("a selected object no longer exists; select the objects again");
}
Error error_added_item_geometry() {
    return Error::message("an added item has invalid geometry");
}
Error error_added_item_no_parameters() {
    return Error::message("an added item has no parameters");
}
Error error_added_item_no_rectangle() {
    return Error::message("an added item has no rectangle");
}
Error error_page_content_undecodable() {
    return Error::message("the page content cannot be decoded within its size limit");
}
Error error_page_content_too_large() {
    return Error::message("the page content is too large for group selection");
}

}  // namespace folionix::edit
