/*
 * Changes a tab's zoom around a point that should stay in place, and reads zoom percentages and
 * page layout words from text. The preset steps go through zoom_about_centre into set_zoom, which
 * clamps the factor and leaves a scroll target or an anchor in the tab instead of moving pages
 * itself. Zooming to a rectangle sets its own anchor, and both ways switch the fit mode to manual.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/white_space.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/text/text_trims.hpp"

namespace folionix::ui {

namespace {

// The zoom steps of Ctrl+Plus and Ctrl+Minus, as factors.
constexpr std::array<float, 17> zoom_presets = {0.1f, 0.25f, 0.33f, 0.5f,  0.66f, 0.75f,
                                                1.0f, 1.25f, 1.5f,  2.0f,  3.0f,  4.0f,
                                                6.0f, 8.0f,  12.0f, 16.0f, 32.0f};

// Squared distance from a point to a rectangle, 0 inside; an inverted rectangle is never near.
float distance_squared(const canvas::ScreenRect& rect, canvas::ScreenPoint p) {
    if (rect.min.x > rect.max.x || rect.min.y > rect.max.y) {
        return std::numeric_limits<float>::infinity();
    }
    // On each axis at most one difference is positive: for a rectangle from 10 to 50, x = 60 gives
    // 10 and x = 30 gives 0.
    const float dx = std::max({rect.min.x - p.x, 0.0f, p.x - rect.max.x});
    const float dy = std::max({rect.min.y - p.y, 0.0f, p.y - rect.max.y});
    return dx * dx + dy * dy;
}

}  // namespace

void DocumentTab::set_zoom(float z, float focus_x, float focus_y) {
    // NaN would pass through the min and max below and end up as the zoom.
    if (!std::isfinite(z) || !std::isfinite(focus_x) || !std::isfinite(focus_y))
        return;
    const float clamped = std::min(std::max(z, min_zoom), max_zoom);
    // An unchanged factor still goes on when a fit mode is active, because that mode has to give
    // way to manual.
    if (clamped == zoom && fit_mode == FitMode::Manual)
        return;
    if (page_rects.empty()) {
        // Nothing laid out yet, so there is no point to keep: start at the current page's top.
        zoom = clamped;
        fit_mode = FitMode::Manual;
        pending_scroll = PendingScroll{current_page, 0};
        return;
    }
    const canvas::ScreenPoint focus{focus_x, focus_y};
    // Starting from the first entry leaves a valid page even when every distance is infinite. On a
    // tie the earlier entry stays.
    const auto* nearest = &page_rects.front();
    float best = distance_squared(nearest->second, focus);
    for (const auto& entry : page_rects) {
        const float d = distance_squared(entry.second, focus);
        if (d < best) {
            best = d;
            nearest = &entry;
        }
    }
    const canvas::ScreenRect& rect = nearest->second;
    zoom = clamped;
    fit_mode = FitMode::Manual;
    // The anchor pairs a fraction of the page with an offset in the view. With a page starting at
    // x = 100 and 400 wide, a focus at 300 is fraction 0.5, and in a view starting at 50 its
    // offset is 250. A focus beside the page gives a fraction below 0 or above 1.
    zoom_anchor =
        ZoomAnchor{nearest->first,
                   {(focus_x - rect.min.x) / rect.width(), (focus_y - rect.min.y) / rect.height()},
                   {focus_x - view_rect.min.x, focus_y - view_rect.min.y}};
}

void DocumentTab::zoom_about_centre(float z) {
    const bool has_area = view_rect.width() > 0 && view_rect.height() > 0;
    const canvas::ScreenPoint focus = has_area ? view_rect.centre() : canvas::ScreenPoint{};
    set_zoom(z, focus.x, focus.y);
}

void DocumentTab::zoom_step(bool zoom_in) {
    // The 1 % slack moves past a preset the zoom sits on or just short of.
    if (zoom_in) {
        // From 0.995 the search starts above 1.005 and gives 1.25, not the barely different 1.0.
        // It relies on the presets being in ascending order.
        const float c = zoom * 1.01f;
        const auto next = std::ranges::find_if(zoom_presets, [&](float p) { return p > c; });
        if (c >= zoom_presets.back() || next == zoom_presets.end())
            return;
        zoom_about_centre(*next);
    } else {
        const float c = zoom * 0.99f;
        // Searching backwards finds the largest preset below: from 1.1 the bound is 1.089, which
        // gives 1.0.
        const auto previous = std::ranges::find_if(zoom_presets.rbegin(), zoom_presets.rend(),
                                                   [&](float p) { return p < c; });
        if (c <= zoom_presets.front() || previous == zoom_presets.rend())
            return;
        zoom_about_centre(*previous);
    }
}

// Makes the rectangle fill the view as far as its shape allows. Nothing changes when its centre
// lies on no page.
void DocumentTab::zoom_to_rect(const canvas::ScreenRect& rect) {
    const canvas::ScreenPoint c = rect.centre();
    const auto page =
        std::ranges::find_if(page_rects, [&](const auto& e) { return e.second.contains(c); });
    if (page == page_rects.end())
        return;
    const canvas::ScreenRect& on = page->second;
    fit_mode = FitMode::Manual;
    // The anchor's offset is the middle of the view, so the rectangle's centre is meant to land
    // there.
    zoom_anchor = ZoomAnchor{page->first,
                             {std::clamp((c.x - on.min.x) / on.width(), 0.0f, 1.0f),
                              std::clamp((c.y - on.min.y) / on.height(), 0.0f, 1.0f)},
                             {view_rect.width() / 2, view_rect.height() / 2}};
    // The rectangle is measured at the current zoom, so the ratio multiplies that zoom. A 200 by
    // 100 rectangle in an 800 by 600 view gives 4 and 6; the smaller keeps it all in view, and
    // zoom 1.5 becomes 6. Sides count as at least 1, which bounds the ratio for a thin rectangle.
    const float by_width = view_rect.width() / std::max(rect.width(), 1.0f);
    const float by_height = view_rect.height() / std::max(rect.height(), 1.0f);
    const float ratio = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
    zoom = std::clamp(ratio * zoom, min_zoom, max_zoom);
}

std::optional<float> parse_zoom_percent(std::string_view text) {
    // The outer trim removes the space left in front of a percent sign, as in "150 %".
    std::string_view s = base::trim_white_space(trim_percent_suffix(base::trim_white_space(text)));
    if (s.empty())
        return std::nullopt;
    // from_chars reads the standard float form whatever the process locale says about decimal
    // commas; it takes no leading plus sign, so that one is dropped here.
    if (s.size() > 1 && s.front() == '+' && s[1] != '+' && s[1] != '-')
        s.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing characters make the whole text invalid, so "150x" isn't read as 150.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    // from_chars also accepts "inf" and "nan", which are refused here. No upper limit applies:
    // "5000" gives 50, and set_zoom does the clamping.
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value / 100;
}

// The result's first flag stands for two pages side by side, the second for continuous scrolling.
// Case is ignored for ASCII letters only, whatever the locale.
std::optional<PageLayoutChoice> parse_page_layout(std::string_view text) {
    std::string word(base::trim_white_space(text));
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (word == "single")
        return PageLayoutChoice{false, false};
    if (word == "continuous")
        return PageLayoutChoice{false, true};
    if (word == "two-page")
        return PageLayoutChoice{true, false};
    if (word == "two-up")
        return PageLayoutChoice{true, true};
    if (word == "two-up-single")
        return PageLayoutChoice{true, false};
    return std::nullopt;
}

}  // namespace folionix::ui
