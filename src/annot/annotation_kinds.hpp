#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// Whether annotations of the subtype are comments: every subtype but 3D, Link, Popup, Movie,
// Widget, Screen, TrapNet, RichMedia, Watermark and PrinterMark (the empty one included).
bool is_comment_subtype(std::string_view subtype);

// Whether Fill & Sign placed the annotation: its FXFillSign marker, an ink signature, one of
// its stamps, or typewriter text.
bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annotation);

// For the kinds whose appearance draws a text with the standard fonts: where that text is (as
// messages name it) and its first character WinAnsi cannot hold; none when all can be drawn.
std::optional<std::pair<std::string_view, char32_t>> label_key(const cos::Dictionary& annotation);

}  // namespace folionix::annot
