#pragma once

#include <cstdint>
#include <string_view>

#include "ui/combine/combine_state.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::combine {

// The preview's header row: the file's name in semibold 15 points, then at the right edge the
// close button and the page counter (`preview_close_and_counter`).
void preview_header(std::string_view name, std::uint64_t page, std::uint64_t count, bool& close,
                    const theme::Palette& palette);

// From the right edge leftwards: a 30-point "x" button ("Close") that sets `close`, then
// "Page {p} of {n}" in the secondary text colour.
void preview_close_and_counter(bool& close, std::uint64_t page, std::uint64_t count,
                               const theme::Palette& palette);

// The previous and next page buttons, 30 points each and 6 apart, centred in `width`; a click
// sets `step` to -1 or +1. Each is enabled only when there is a page on its side.
void preview_pager(float width, std::uint64_t page, std::uint64_t count, int& step);

// The page preview over the workspace while one is asked for: one taken page of a file at a
// time, paged by its buttons and the arrow and page keys, closed by "Close", Escape or a click
// beside it.
void page_preview(CombineState& state, std::uint32_t max_texture_side);

}  // namespace folionix::ui::combine
