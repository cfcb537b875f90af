#pragma once

#include <string_view>

// Tips: a short text shown beside the item the pointer rests on, inside the window, never over
// the item itself.
namespace folionix::ui::widgets {

struct TipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where a tip `width` by `height` goes for the item `anchor` in `window`, `gap` away from the
// item: below it, else above it, else left of it, else right of it, slid along that side to stay
// inside the window. An item so near the window's right edge that a tip under it would have to
// slide left (a rail of buttons along that edge) has its tip on its left first, off the rail.
// With `clear_of`, a side whose tip would cover that rectangle is passed over while another side
// has room.
TipRect tooltip_rect(const TipRect& anchor, float width, float height, const TipRect& window,
                     float gap, const TipRect* clear_of = nullptr);

// While one is alive, the tips shown keep clear of its rectangle (screen points) where they can:
// the bar over an open paragraph keeps its tips off the text being typed.
class TipsClearOf {
public:
    explicit TipsClearOf(const TipRect& rect);
    ~TipsClearOf();
    TipsClearOf(const TipsClearOf&) = delete;
    TipsClearOf& operator=(const TipsClearOf&) = delete;

private:
    bool had_ = false;
    TipRect previous_{};
};

// Shows `text` as the tip of the last item, or of the pointer when it is not over that item
// (a tip for a region the caller tested by hand).
void tooltip(std::string_view text);

}  // namespace folionix::ui::widgets
