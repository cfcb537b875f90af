// The text of a standard-face text box whose lines hold Arabic, Hebrew or Thai: plain stretches
// in the box's standard face, shaped clusters as glyphs of the box's private Type3 fonts, each
// line inside a Span whose ActualText is its logical text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/added_item.hpp"
#include "edit/objects/cluster_fonts.hpp"
#include "edit/objects/text_box_layout.hpp"

namespace folionix::edit {

// The box's wrapped lines planned with the fallback faces, one at a time in line order.
class LinePlans {
  public:
    explicit LinePlans(const AddedText& text) : text_(text), lines_(wrap_text_box(text)) {}

    // The next line's plan, none after the last; refuses a line whose script has no face in
    // this build or that its face can't draw.
    Result<std::optional<LinePlan>> next();

  private:
    const AddedText& text_;
    std::vector<TextBoxLine> lines_;
    std::size_t at_ = 0;
};

// Every plan of LinePlans in line order, or its first refusal.
Result<std::vector<LinePlan>> plan_shaped_lines(const AddedText& text);

// Appends one text object drawing the lines to `content`; the caller frames it and registers the
// standard face under "FXF" and its name without hyphens.
Result<void> write_shaped_text_box(cos::Document& document, const AddedText& text,
                                   const std::vector<LinePlan>& lines,
                                   const cos::Dictionary& page_fonts, cos::Dictionary& item_fonts,
                                   std::string& content,
                                   const OutlineSource& outline = fonts::fallback_glyph_outline);

}  // namespace folionix::edit
