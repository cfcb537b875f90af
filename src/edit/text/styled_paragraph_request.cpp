// The paragraph edit request as the paragraph rewrite takes it.
#include <variant>

#include "edit/text/text_block_edit.hpp"

namespace folionix::edit {

// Copies the request field by field; underline and alignment are set only when the request asks
// for them, so otherwise the defaults of ParagraphStyle stand.
ParagraphStyle paragraph_style(const TextBlockEdit& request) {
    ParagraphStyle style;
    style.font_size = request.font_size;
    style.color = request.color;
    style.line_spacing = request.line_spacing;
    style.char_spacing = request.char_spacing;
    style.horizontal_scale = request.horizontal_scaling;
    style.offset = request.offset;
    style.width = request.width;
    style.cover_color = request.cover_color;
    style.ranges = request.style_ranges;
    // place_piece fails the rewrite if this font can't show a character other than a line feed,
    // unless a range names its own font.
    style.font_resource = request.document_font;
    style.standard_font = request.standard_font;
    // Unset keeps each run's font; a set value, even false, makes piece_standard_font pick a
    // standard face of that weight when no standard font is named.
    style.bold = request.bold;
    // The request's plain flag: not underlined is the page's own look.
    if (request.underline)
        style.underline = true;
    if (request.alignment != ParagraphAlign::Auto)
        style.align = request.alignment;
    return style;
}

// The values are matched by position, so their order must follow RewriteHints.
RewriteHints rewrite_hints(const TextBlockEdit& request) {
    return {request.paragraph_continues, request.spaces_may_shrink, request.last_line_spacing,
            request.lines_in_place};
}

Result<void> rewrite_styled_paragraph(cos::Document& document, std::size_t page_index,
                                      const TextBlock& block, const std::vector<TextRun>& runs,
                                      const std::optional<std::string>& new_text,
                                      const TextBlockEdit& request) {
    const RewriteResult result =
        rewrite_paragraph(document, page_index, block, runs, new_text, paragraph_style(request),
                          rewrite_hints(request));
    // Only the error is passed on; what a successful rewrite returns is dropped here.
    if (!result)
        return std::unexpected(result.error());
    return {};
}

}  // namespace folionix::edit
