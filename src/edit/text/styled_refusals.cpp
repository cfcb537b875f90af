/*
 * Each function wraps one fixed sentence in an Error through Error::message; none takes arguments
 * or keeps state, so a message cannot say which font or paragraph was refused.
 */
#include "edit/text/styled_refusals.hpp"

namespace folionix::edit {

Error error_paragraph_space_not_editable() {
    return Error::message("the paragraph is drawn in a space it cannot be edited in");
}
Error error_paragraph_singular_transform() {
    return Error::message("the paragraph has a singular transform");
}
Error error_paragraph_font_missing() {
    return Error::message("the paragraph font is missing");
}
Error error_shaped_font_missing() {
    return Error::message("shaped font is missing");
}
// The text gives neither the limit nor the count reached.
Error error_shaped_glyph_limit() {
    return Error::message("shaped glyph limit");
}
// Worded apart from error_source_font_not_loaded, so the message alone tells the two failures
// apart.
Error error_full_source_font_not_loaded() {
    return Error::message("the full source font could not be loaded");
}
Error error_source_font_not_loaded() {
    return Error::message("the source font could not be loaded");
}
Error error_fallback_font_not_loaded() {
    return Error::message("the fallback font could not be loaded");
}

}  // namespace folionix::edit
