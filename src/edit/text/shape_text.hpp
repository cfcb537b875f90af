#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/interpreter_state.hpp"

namespace folionix::edit {

// The lines of a page whose letters are drawn as filled outlines rather than as text (a
// printer driver or a converter that turns every glyph into a path): rows of at least three
// small filled shapes side by side where no drawn text lies. Page space, content order; the
// document is not changed.
Result<std::vector<Box>> shape_text_lines(const cos::Document& document, std::size_t page_index);

}  // namespace folionix::edit
