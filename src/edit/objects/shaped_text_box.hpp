// The text of a standard-face text box whose lines hold Arabic, Hebrew or Thai: plain stretches
// in the box's standard face, shaped clusters as glyphs of the box's private Type3 fonts, each
// line inside a Span whose ActualText is its logical text.
#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/added_item.hpp"
#include "edit/objects/cluster_fonts.hpp"

namespace folionix::edit {

// The lines of the box planned with the fallback faces; refuses a line whose script has no face
// in this build or that its face can't draw.
Result<std::vector<LinePlan>> plan_shaped_lines(const AddedText& text);

// Appends one text object drawing the lines to `content`; the caller frames it and registers the
// standard face under "FXF" and its name without hyphens.
Result<void> write_shaped_text_box(cos::Document& document, const AddedText& text,
                                   const std::vector<LinePlan>& lines,
                                   const cos::Dictionary& page_fonts, cos::Dictionary& item_fonts,
                                   std::string& content,
                                   const OutlineSource& outline = fonts::fallback_glyph_outline);

}  // namespace folionix::edit
