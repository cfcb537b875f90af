/*
 * Turns tab widths, scroll offsets and pointer positions into layout numbers, indices and
 * shortened strings, holding no state between calls. The cap found by lay_out_strip later tells
 * elide_tab_title whether a title may be shortened. During a drag, insertion_slot turns the
 * pointer into a slot counted among the other drawn tabs; drop_target_index and drop_marker_x read
 * that slot, so all three need the same entries and dragged index.
 */
#include "ui/frame/tab_strip_layout.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace folionix::ui::frame {

namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";

// Byte offsets of the first `limit` characters' ends, at most `limit` of them.
std::vector<std::size_t> char_ends(std::string_view text, std::size_t limit) {
    // Cutting at these offsets keeps multi-byte characters whole.
    std::vector<std::size_t> ends;
    std::size_t pos = 0;
    while (pos < text.size() && ends.size() < limit) {
        pos += base::next_utf8(text, pos).length;
        ends.push_back(pos);
    }
    return ends;
}

}  // namespace

StripLayout lay_out_strip(std::span<const float> widths, float available, float spacing) {
    StripLayout layout;
    const float width = std::max(available, 0.0f);
    const std::size_t n = widths.size();
    const float gaps = n > 1 ? static_cast<float>(n - 1) * spacing : 0;
    float trimmed = gaps;
    for (float w : widths) trimmed += std::min(w, tab_overflow_width);
    layout.overflows = n > 0 && trimmed > width;
    layout.tab_area =
        layout.overflows ? std::max(width - 2 * (scroll_arrow_side + spacing), 0.0f) : width;

    float room = layout.tab_area - gaps;
    float total = 0;
    for (float w : widths) total += w;
    if (total <= room) return layout;
    std::vector<float> sorted(widths.begin(), widths.end());
    std::ranges::sort(sorted);
    // From narrowest to widest, a tab within its equal share leaves its unused room to the rest;
    // the first one above its share sets the cap. Widths 100, 300 and 400 in 700 points have 692
    // after the gaps: 100 is under 230.7, then 592 / 2 = 296 is under 300, so the cap is 296.
    for (std::size_t j = 0; j < n; ++j) {
        const float share = room / static_cast<float>(n - j);
        if (sorted[j] > share) {
            // In an overflowing strip the share can fall below 180, even below zero; the floor
            // then makes the tabs wider than the area, which leaves something to scroll.
            layout.cap = {true, std::max(share, tab_overflow_width)};
            break;
        }
        room -= sorted[j];
    }
    return layout;
}

float right_end_reserve(float icon_button_side, std::size_t window_buttons) {
    float reserve = 3 * icon_button_side + 12 + tab_item_spacing;
    if (window_buttons > 0) reserve += window_buttons_width(window_buttons) + 10;
    return reserve;
}

float window_buttons_width(std::size_t count) {
    // Without this, count - 1 would wrap round to a huge unsigned value.
    if (count == 0) return 0;
    return static_cast<float>(count) * 24 + static_cast<float>(count - 1) * 6;
}

bool can_scroll_left(float offset) { return offset > 0.5f; }
bool can_scroll_right(float offset, float largest) { return offset < largest - 0.5f; }

float scroll_left_target(float offset, float spacing) {
    return std::max(offset - (tab_overflow_width + spacing), 0.0f);
}

float scroll_right_target(float offset, float largest, float spacing) {
    return std::min(offset + tab_overflow_width + spacing, largest);
}

std::optional<float> edge_scroll_target(float pointer_x, float visible_left, float visible_right,
                                        float offset, float largest) {
    if (!(largest > 0)) return std::nullopt;
    float step = 0;
    // A pointer beyond either end still counts as in the zone. The left zone wins where a strip
    // narrower than 48 points makes the two overlap.
    if (pointer_x < visible_left + edge_scroll_zone) {
        step = -edge_scroll_step;
    } else if (pointer_x > visible_right - edge_scroll_zone) {
        step = edge_scroll_step;
    } else {
        return std::nullopt;
    }
    return std::min(std::max(offset + step, 0.0f), largest);
}

std::size_t insertion_slot(std::span<const TabEntry> entries, std::size_t dragged,
                           float pointer_x) {
    std::size_t slot = 0;
    for (const TabEntry& e : entries) {
        // The dragged tab is left out, so slots number the gaps between the others. A centre
        // exactly under the pointer is not counted.
        if (e.index != dragged && (e.left + e.right) / 2 < pointer_x) ++slot;
    }
    return slot;
}

// With tabs 0, 2 and 5 drawn and 0 dragged, slot 1 names tab 5, which becomes 4 once 0 has left,
// so the result is 4. Slot 2 lies past the last drawn tab and gives 5.
std::optional<std::size_t> drop_target_index(std::span<const TabEntry> entries,
                                             std::size_t dragged, std::size_t slot) {
    std::vector<std::size_t> others;
    bool found = false;
    for (const TabEntry& e : entries) {
        if (e.index == dragged) {
            found = true;
        } else {
            others.push_back(e.index);
        }
    }
    if (!found) return std::nullopt;
    // Dropped before the slot's tab, or after the last drawn one; in strip indices after the
    // dragged tab has left its place.
    std::size_t target = 0;
    // A lone drawn tab stays where it is; others.back() below needs a list that is not empty.
    if (others.empty()) return dragged;
    if (slot < others.size()) {
        target = others[slot];
        if (target > dragged) --target;
    } else {
        target = others.back();
        // A last tab standing before the dragged one keeps its index, so the place after it is one
        // further.
        if (target < dragged) ++target;
    }
    return target;
}

std::optional<float> drop_marker_x(std::span<const TabEntry> entries, std::size_t dragged,
                                   std::size_t slot, float clip_left, float clip_right,
                                   float spacing) {
    std::vector<const TabEntry*> others;
    std::size_t own_slot = 0;
    for (const TabEntry& e : entries) {
        if (e.index == dragged) {
            own_slot = others.size();
        } else {
            others.push_back(&e);
        }
    }
    if (others.empty() || slot == own_slot) return std::nullopt;
    float x = slot == 0 ? others.front()->left - spacing / 2
                        : others[std::min(slot, others.size()) - 1]->right + spacing / 2;
    const float low = clip_left + 1;
    // std::clamp requires low not to exceed high, which a clip narrower than two points would
    // break.
    return std::clamp(x, low, std::max(low, clip_right - 1));
}

std::string elide_to_fit(std::string_view text, std::size_t max_chars,
                         const std::function<bool(std::string_view)>& fits) {
    // One character more than allowed is enough to tell that the text is too long.
    std::vector<std::size_t> ends = char_ends(text, max_chars + 1);
    const bool cut = ends.size() > max_chars;
    if (cut) ends.pop_back();
    std::string_view working = text.substr(0, ends.empty() ? 0 : ends.back());
    if (!cut && fits(working)) return std::string(working);
    while (!ends.empty()) {
        // A character goes before the first try, so the ellipsis counts towards max_chars:
        // "abcdef" limited to 4 starts at "abc…".
        ends.pop_back();
        working = text.substr(0, ends.empty() ? 0 : ends.back());
        std::string candidate = std::string(working) + std::string(ellipsis);
        if (ends.empty()) return fits(candidate) ? candidate : std::string();
        if (fits(candidate)) return candidate;
    }
    return fits(ellipsis) ? std::string(ellipsis) : std::string();
}

std::string elide_tab_title(std::string_view short_title, TabWidthCap cap,
                            const std::function<bool(std::string_view)>& fits) {
    if (!cap.capped || short_title.empty()) return std::string(short_title);
    if (fits(short_title)) return std::string(short_title);
    std::vector<std::size_t> ends = char_ends(short_title, 64);
    while (!ends.empty()) {
        ends.pop_back();
        std::string candidate(short_title.substr(0, ends.empty() ? 0 : ends.back()));
        candidate += ellipsis;
        // Unlike elide_to_fit, this returns the bare ellipsis without asking `fits`, so a tab with
        // a title is not left blank.
        if (ends.empty() || fits(candidate)) return candidate;
    }
    return std::string(ellipsis);
}

}  // namespace folionix::ui::frame
