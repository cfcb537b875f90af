#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "edit/text/text_run.hpp"
#include "ui/text/paragraph_preview.hpp"

// Opening a page paragraph for retyping: the box it is typed in, its text's size on screen and
// the style the format panel starts from.
namespace folionix::ui::edit_text {

struct TextEditStart {
    std::uint64_t page = 0;
    std::uint64_t block = 0;
    std::string text;                    // the lines as the page lays them out
    std::array<float, 4> screen_rect{};  // x0, y0, x1, y1 on screen
    std::array<double, 4> page_rect{};   // the block's box in page units
    float box_width = 0;                 // a one-line box may grow towards the page's edge
    double screen_font_size = 12;        // 8 to 72
    bool multi_line = false;
    ParagraphStyle style;  // the current and the initial style start equal
};

// The start of an edit of `blocks[index]`, whose on-screen box is `screen_rects[index]`; none
// when the index is outside either list. The box may grow up to the nearer of the page's right
// edge and the tab's right limit.
std::optional<TextEditStart> begin_text_edit(float page_right, float tab_right, std::uint64_t page,
                                             std::span<const edit::TextBlock> blocks,
                                             std::span<const std::array<float, 4>> screen_rects,
                                             std::size_t index);

}  // namespace folionix::ui::edit_text
