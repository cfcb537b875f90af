/*
 * Builds the starting state of a paragraph edit from one text block and its on-screen box, and
 * leaves both lists untouched.
 */
#include "ui/text/text_edit_start.hpp"

#include <algorithm>

#include "ui/content/pdf_font_style.hpp"

namespace folionix::ui::edit_text {

std::optional<TextEditStart> begin_text_edit(float page_right, float tab_right, std::uint64_t page,
                                             std::span<const edit::TextBlock> blocks,
                                             std::span<const std::array<float, 4>> screen_rects,
                                             std::size_t index) {
    // Both lists are read at the same index, so the shorter one sets the limit; with 5 blocks and
    // 3 boxes, index 3 gives none.
    if (index >= blocks.size() || index >= screen_rects.size()) return std::nullopt;
    const edit::TextBlock& block = blocks[index];
    const std::array<float, 4>& screen = screen_rects[index];
    TextEditStart start;
    start.page = page;
    start.block = index;
    // The plain text stands in when the block carries no laid-out text.
    start.text = block.layout_text.empty() ? block.text : block.layout_text;
    start.screen_rect = screen;
    start.page_rect = {block.bounds[0], block.bounds[1], block.bounds[2], block.bounds[3]};
    start.box_width = content::edit_box_width(screen[0], screen[2], std::min(page_right, tab_right),
                                              block.lines.size());
    start.screen_font_size = content::screen_font_size(block.font_size, screen[2] - screen[0],
                                                       block.bounds[2] - block.bounds[0]);
    start.multi_line = block.lines.size() >= 2;
    const content::TextStyle guess = content::style_from_pdf_font(
        block.font_name, block.font_flags, block.font_size, block.fill_colour, block.bold, block.italic);
    // The values are matched by position, so their order has to follow ParagraphStyle's own.
    start.style = {guess.family, guess.bold, guess.italic, guess.size, guess.colour};
    return start;
}

}  // namespace folionix::ui::edit_text
