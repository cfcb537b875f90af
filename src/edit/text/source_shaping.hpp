// Complex-script text (contextual forms, reordering, bidi) shaped with the complete program of
// the page font it is set in, since such text can't be encoded character by character.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::edit {

struct SourceShaped {
    cos::Bytes program;  // the complete program that shaped the text
    fonts::ShapedRow row;
    std::string font_name;  // BaseFont of the named resource, even when a sibling subset shaped
};

struct ShapingNotNeeded {};

using SourceShaping = std::variant<ShapingNotNeeded, SourceShaped>;

// Shapes the text with the named font's complete program, or with that of another resource of
// the same face (a sibling subset). Text without characters that call for shaping is not
// shaped and nothing is read.
Result<SourceShaping> shape_with_source_font(const cos::Document& document,
                                             const cos::Dictionary& font_resources,
                                             std::string_view resource, std::string_view text);

}  // namespace folionix::edit
