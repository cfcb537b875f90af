#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The arithmetic of the document tab strip: how wide the tabs may be, when the strip scrolls,
// where a dragged tab lands and how a title is shortened to its tab. Pure, so the drawing code
// only measures text and paints.
namespace folionix::ui::frame {

inline constexpr float tab_item_spacing = 4;
// A tab keeps at least this width before the strip starts scrolling instead of squeezing it.
inline constexpr float tab_overflow_width = 180;
inline constexpr float scroll_arrow_side = 24;
// Dragging a tab this close to an end of the visible strip scrolls it by `edge_scroll_step`.
inline constexpr float edge_scroll_zone = 24;
inline constexpr float edge_scroll_step = 8;

struct TabWidthCap {
    bool capped = false;
    float width = 0;
};

struct StripLayout {
    bool overflows = false;  // the scroll arrows show
    float tab_area = 0;      // width left to the scrolling tab area
    TabWidthCap cap;
};

// Lays out tabs of the given natural widths in `available` points. When even tabs trimmed to
// 180 points do not fit, the arrows take their room and the strip scrolls. Tabs narrower than
// their fair share keep their width; wider ones share one cap that never drops below 180.
StripLayout lay_out_strip(std::span<const float> natural_widths, float available,
                          float spacing = tab_item_spacing);

// Room kept at the right end of the row for the recent-messages, help and theme buttons and
// `window_buttons` window buttons.
float right_end_reserve(float icon_button_side, std::size_t window_buttons);
// Width of the region holding `count` window buttons.
float window_buttons_width(std::size_t count);

// The arrows: enabled only with more than half a point to go, each step one full tab.
bool can_scroll_left(float offset);
bool can_scroll_right(float offset, float largest);
float scroll_left_target(float offset, float spacing = tab_item_spacing);
float scroll_right_target(float offset, float largest, float spacing = tab_item_spacing);

// While a tab is dragged near an end of the visible strip: the next offset, or none when the
// pointer is not in an edge zone or nothing can scroll.
std::optional<float> edge_scroll_target(float pointer_x, float visible_left, float visible_right,
                                        float offset, float largest);

// One drawn document tab: its index in the strip and its horizontal extent.
struct TabEntry {
    std::size_t index = 0;
    float left = 0, right = 0;
};

// Where a dragged tab lands: how many other drawn tabs have their centre left of the pointer.
std::size_t insertion_slot(std::span<const TabEntry> entries, std::size_t dragged, float pointer_x);
// The strip index the tab takes when dropped in that slot. Tabs that are not drawn (no title)
// keep their places, so the slot is mapped through the drawn entries rather than used as an
// index of the strip.
std::optional<std::size_t> drop_target_index(std::span<const TabEntry> entries,
                                             std::size_t dragged, std::size_t slot);
// The x of the drop marker for the slot, clamped into the clip; none when the tab would stay.
std::optional<float> drop_marker_x(std::span<const TabEntry> entries, std::size_t dragged,
                                   std::size_t slot, float clip_left, float clip_right,
                                   float spacing = tab_item_spacing);

// A shortened title fitted into a capped tab: cut from the end with "…" until `fits` accepts it;
// "…" alone when nothing fits; unchanged when the tab is not capped or the title fits.
std::string elide_tab_title(std::string_view short_title, TabWidthCap cap,
                            const std::function<bool(std::string_view)>& fits);
// Cut from the end with "…" until `fits` accepts it, after keeping at most `max_chars`
// characters; "…" alone when only that fits, empty when not even that does.
std::string elide_to_fit(std::string_view text, std::size_t max_chars,
                         const std::function<bool(std::string_view)>& fits);

// What scrolls the active tab into view: any change of these parts since the last frame.
struct ActiveTabKey {
    bool has_document_tab = false;
    std::uint64_t document = 0;
    std::size_t tab_count = 0;
    bool combine_active = false;
    bool operator==(const ActiveTabKey&) const = default;
};

}  // namespace folionix::ui::frame
