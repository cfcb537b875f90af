/*
 * Moves a document tab between pages: by direct jump, link destination, history, stepping and
 * typed label or number. Most routes end in jump_to, which records the page being left and calls
 * show_page; history_step sets the page itself so that the two history stacks stay intact.
 * Scrolling is not done here but left as pending_scroll and pending_destination, with zoom and fit
 * mode set beside them. Page numbers are 0-based throughout, except in typed and displayed text.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "base/white_space.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui_services/page_number.hpp"

namespace folionix::ui {

namespace {

// The test subtracts from the maximum instead of adding, so the check itself can't overflow.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Points outside the page are pulled to its nearest edge; infinities and NaN give nothing.
std::optional<float> finite_fraction(float value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, 0.0f, 1.0f);
}

// Where a point of the unrotated page, given as fractions from its top-left corner, lands on
// the page as displayed. Either coordinate may be missing; a present one still lands on the
// displayed axis it turns into.
struct Fractions {
    std::optional<float> x;
    std::optional<float> y;
};

std::optional<float> flipped(std::optional<float> f) {
    if (!f)
        return std::nullopt;
    return 1.0f - *f;
}

// At 90 degrees the point (0.25, 0.1) lands on (0.9, 0.25). A rotation other than 90, 180 or 270
// leaves the point as it is.
Fractions displayed(Fractions f, unsigned rotation) {
    switch (rotation) {
        case 90:
            return {flipped(f.y), f.x};
        case 180:
            return {flipped(f.x), flipped(f.y)};
        case 270:
            return {f.y, flipped(f.x)};
        default:
            return f;
    }
}

// Folds ASCII letters alone, whatever the locale; other bytes have to match exactly.
bool ascii_iequal(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The in-view point a destination's target goes to: just inside the pages' left margin.
constexpr canvas::ScreenPoint destination_in_view{70, 0};
// Screen units per PDF point at zoom 1 (96 / 72).
constexpr float screen_per_point = 4.0f / 3.0f;

}  // namespace

// Going from page 3 to 7 puts 3 on the back stack and empties the forward one. A jump to the
// current page leaves both alone and just returns to its top. The page isn't checked against the
// document here, so callers bring it into range first.
void DocumentTab::jump_to(std::uint64_t page) {
    if (page != current_page) {
        if (back_history.empty() || back_history.back() != current_page) {
            back_history.push_back(current_page);
        }
        // The oldest entries sit at the front and are the ones dropped.
        if (back_history.size() > history_limit) {
            back_history.erase(back_history.begin(),
                               back_history.begin() + (back_history.size() - history_limit));
        }
        forward_history.clear();
    }
    show_page(page);
}

// Leaves the history untouched. Wheel movement gathered on the old page is discarded so that it
// doesn't carry over to the new one.
void DocumentTab::show_page(std::uint64_t page) {
    reset_wheel_accel();
    wheel_turn.accumulated = 0;
    pending_scroll = PendingScroll{page, 0};
    current_page = page;
}

void DocumentTab::go_to_page(std::uint64_t page) {
    jump_to(std::min(page, last_page()));
}

void DocumentTab::go_to_destination(std::uint64_t page, const DestinationView& view,
                                    std::span<const engine::PageInfo> pages) {
    const std::uint64_t target = std::min(page, last_page());
    jump_to(target);
    // Drops the target of an earlier destination, which would otherwise stay pending on the paths
    // below that return without setting one.
    pending_destination.reset();
    // A destination on a page the document lacks says nothing about the last page's view.
    if (page >= pages.size())
        return;

    const engine::PageInfo& info = pages[target];
    // The page's own rotation and the view's add up: 270 and 180 make 450, which is 90.
    const unsigned rotation = (unsigned{info.rotation} + view_rotation) % 360;
    const auto fx = [&](float left) {
        return finite_fraction((left - info.x0) / std::max(info.x1 - info.x0, 0.001f));
    };
    // Page coordinates grow upwards, so the fraction is measured down from y1: on a page from 0 to
    // 800, a top of 600 gives 0.25. The small floor avoids dividing by zero for an empty page box.
    const auto fy = [&](float top) {
        return finite_fraction((info.y1 - top) / std::max(info.y1 - info.y0, 0.001f));
    };
    const auto from = [](std::optional<float> v, auto convert) -> std::optional<float> {
        return v ? convert(*v) : std::nullopt;
    };

    Fractions point;
    if (const auto* xyz = std::get_if<DestXyz>(&view)) {
        // A zoom of 0 means the current zoom, as a null one does; one that is no number would
        // leave the view without a scale. Any other value is brought within the zoom limits.
        if (xyz->zoom && !std::isnan(*xyz->zoom) && *xyz->zoom != 0) {
            zoom = std::clamp(*xyz->zoom, min_zoom, max_zoom);
            fit_mode = FitMode::Manual;
            zoom_anchor.reset();
        }
        point = {from(xyz->left, fx), from(xyz->top, fy)};
    } else if (std::holds_alternative<DestFit>(view)) {
        fit_mode = FitMode::FitPage;
        return;
    } else if (const auto* fit_h = std::get_if<DestFitH>(&view)) {
        fit_mode = FitMode::FitWidth;
        point = {std::nullopt, from(fit_h->top, fy)};
    } else if (const auto* fit_v = std::get_if<DestFitV>(&view)) {
        fit_mode = FitMode::FitHeight;
        point = {from(fit_v->left, fx), std::nullopt};
    } else if (const auto* fit_r = std::get_if<DestFitR>(&view)) {
        // Turning can exchange which corner is left or top, so the sizes below use absolute
        // differences.
        const Fractions a = displayed({fx(fit_r->left), fy(fit_r->top)}, rotation);
        const Fractions b = displayed({fx(fit_r->right), fy(fit_r->bottom)}, rotation);
        if (!a.x || !a.y || !b.x || !b.y)
            return;
        // The fractions were turned by both rotations, but width and height are swapped for the
        // view's alone: they are taken as already including the page's own rotation.
        const bool turned = view_rotation == 90 || view_rotation == 270;
        const float page_w = turned ? info.height : info.width;
        const float page_h = turned ? info.width : info.height;
        const float rect_w = std::abs(*a.x - *b.x) * page_w;
        const float rect_h = std::abs(*a.y - *b.y) * page_h;
        // In a view of 800 by 600, a rectangle of 300 by 150 points gives 2 by width and 3 by
        // height; the smaller is used so that all of it fits. A rectangle under one point either
        // way keeps the current zoom and is still centred.
        if (rect_w >= 1 && rect_h >= 1 && view_size.x >= 1 && view_size.y >= 1) {
            const float by_width = view_size.x / (rect_w * screen_per_point);
            const float by_height = view_size.y / (rect_h * screen_per_point);
            const float fitted = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
            zoom = std::clamp(fitted, min_zoom, max_zoom);
            fit_mode = FitMode::Manual;
            zoom_anchor.reset();
        }
        pending_destination = PendingDestination{
            (*a.x + *b.x) / 2, (*a.y + *b.y) / 2, target, {view_size.x / 2, view_size.y / 2}};
        return;
    } else {
        return;  // the page alone
    }

    // On a quarter-turned page a lone coordinate changes axis: at 90 degrees a top fraction of
    // 0.25 becomes x 0.75, with y missing.
    const Fractions shown = displayed(point, rotation);
    if (!shown.x && !shown.y)
        return;
    pending_destination = PendingDestination{shown.x, shown.y, target, destination_in_view};
}

// With back pages 2, 5 and current page 9, a step back shows 5, leaves 2 behind and puts 9 on the
// forward stack. Using jump_to here would clear the forward stack.
bool DocumentTab::history_step(bool forward) {
    std::vector<std::uint64_t>& source = forward ? forward_history : back_history;
    std::vector<std::uint64_t>& other = forward ? back_history : forward_history;
    if (source.empty())
        return false;
    const std::uint64_t entry = source.back();
    source.pop_back();
    other.push_back(current_page);
    reset_wheel_accel();
    // A remembered page may lie past the present end, so it is limited to the last page.
    const std::uint64_t page = std::min(entry, last_page());
    pending_scroll = PendingScroll{page, 0};
    current_page = page;
    return true;
}

// Works from the left page of the current spread. With a cover, page 4 belongs to 3-4, so forward
// gives 5 and back gives 1; without one, page 5 belongs to 4-5, giving 6 and 2. No target means
// there is nowhere to go.
std::optional<std::uint64_t> DocumentTab::step_target(bool forward) const {
    const std::uint64_t c = current_page;
    std::optional<std::uint64_t> target;
    if (two_page && cover_page) {
        // Spreads 0 | 1-2 | 3-4 ...: the left page of a spread is odd.
        const std::uint64_t left = (c % 2 == 0 && c > 0) ? c - 1 : c;
        if (forward) {
            target = c == 0 ? 1 : saturating_add(left, 2);
        } else if (left != 0) {
            target = left >= 2 ? left - 2 : 0;
        }
    } else if (two_page) {
        const std::uint64_t left = c - c % 2;
        if (forward) {
            target = saturating_add(left, 2);
        } else if (left != 0) {
            target = left - 2;
        }
    } else if (forward) {
        target = saturating_add(c, 1);
    } else if (c != 0) {
        target = c - 1;
    }
    // Forward past the end is refused, while a backward target is pulled to the last page: from
    // page 12 with last page 5, back gives 5. Saturation above keeps a huge page from wrapping to
    // a small target that would pass this test.
    if (!target || (forward && *target > last_page()))
        return std::nullopt;
    return std::min(*target, last_page());
}

void DocumentTab::step_page(bool forward) {
    if (const auto target = step_target(forward))
        jump_to(*target);
}

bool DocumentTab::go_to_typed_page(std::string_view text, std::span<const std::string> labels) {
    const auto label_of = [&](std::uint64_t page) -> std::optional<std::string_view> {
        if (page < labels.size())
            return labels[page];
        return std::nullopt;
    };
    // Entering the displayed text unchanged succeeds without a jump, which keeps the scroll
    // position and, where several pages share a label, the current page.
    if (current_page < page_count && text == page_label_or_number(label_of(current_page))) {
        return true;
    }
    const std::string_view typed = base::trim_white_space(text);
    std::optional<std::uint64_t> target;
    // Labels go before numbers, and the first match wins: typing "5" reaches a page labelled "5"
    // even if it is the ninth. A label beyond the page count fails below without being tried as a
    // number.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].empty() && ascii_iequal(labels[i], typed)) {
            target = i;
            break;
        }
    }
    if (!target) {
        const pages::PageNumber number = pages::parse_page_number(page_count, typed);
        if (const auto* index = std::get_if<std::uint64_t>(&number))
            target = *index;
    }
    if (!target || *target >= page_count)
        return false;
    jump_to(*target);
    return true;
}

// `label` has to be the current page's, since the fallback is that page's number counted from 1.
std::string DocumentTab::page_label_or_number(std::optional<std::string_view> label) const {
    if (label && !label->empty())
        return std::string(*label);
    return std::to_string(current_page + 1);
}

std::uint32_t DocumentTab::page_input_id(std::uint64_t document_id) {
    const ImGuiID id = ImHashData(&document_id, sizeof document_id, ImHashStr("page-input"));
    // ImGui uses 0 for "no item", so a hash of 0 is replaced.
    return id == 0 ? 1 : id;
}

}  // namespace folionix::ui
