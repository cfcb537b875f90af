/*
 * Turns a print layout into a bounded list of page images to render. plan_preview_wishes visits
 * the shown sheet, then the next, then the previous, and works out a scale for each placed page.
 * Each candidate goes through add_wish, which keeps the list and its running byte total in step
 * and refuses what exceeds the limits, so the visiting order is the priority. preview_scale_key
 * stands apart and turns a scale into a whole number.
 */
#include "ui/print/preview_wishes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::print_ui {

namespace {

// Sheets with a side below this, and pages whose longest side is, are passed over, which also
// keeps the divisions by those sides away from zero.
constexpr double kSmallestSide = 0.99999997;
constexpr float kLargestScale = 64;
constexpr float kSmallestScale = 0.05f;
// Drawn onto the screen at fractional positions, an image at one pixel per screen pixel is
// resampled into a blur: small text of the page turns light grey. From this scale on, the
// toolkit's sampling keeps it dark, as the preview always showed it.
constexpr double kSharpScale = 0.6;
constexpr std::uint32_t kTextureCap = 4096;

// Holds one wish per page, so a page placed on several sheets costs its bytes once, at the largest
// scale that fitted.
void add_wish(std::vector<PreviewWish>& wishes, double& total, const PreviewWish& wish) {
    const auto held = std::ranges::find(wishes, wish.page, &PreviewWish::page);
    if (held != wishes.end()) {
        // A larger image of a page already wished, when the budget still holds it.
        const double swapped = total - held->bytes + wish.bytes;
        if (wish.scale > held->scale && swapped <= preview_byte_budget) {
            total = swapped;
            *held = wish;
        }
        return;
    }
    // An empty list takes its first wish whatever its size. A refusal does not end the planning: a
    // smaller image may still fit later.
    if (wishes.size() >= preview_page_limit ||
        (!wishes.empty() && total + wish.bytes > preview_byte_budget))
        return;
    wishes.push_back(wish);
    total += wish.bytes;
}

}  // namespace

std::vector<PreviewWish> plan_preview_wishes(std::span<const print::Sheet> sheets,
                                             std::span<const folionix::pages::DisplaySize> sizes,
                                             std::uint64_t shown, float pixels_per_point,
                                             std::uint32_t texture_side) {
    std::vector<PreviewWish> wishes;
    if (sheets.empty())
        return wishes;
    const float base = std::isfinite(pixels_per_point) ? std::max(1.0f, pixels_per_point) : 1.0f;
    const double limit = texture_side > 0 ? std::min(kTextureCap, texture_side) : kTextureCap;
    const std::uint64_t current = std::min<std::uint64_t>(shown, sheets.size() - 1);
    // current + 1 may lie past the end; the loop skips it.
    std::vector<std::uint64_t> order{current, current + 1};
    if (current > 0)
        order.push_back(current - 1);
    double total = 0;
    for (const std::uint64_t index : order) {
        if (index >= sheets.size())
            continue;
        const print::Sheet& sheet = sheets[index];
        if (!std::isfinite(sheet.width) || !std::isfinite(sheet.height) ||
            sheet.width < kSmallestSide || sheet.height < kSmallestSide)
            continue;
        const double fit =
            std::min(preview_area_width / sheet.width, preview_area_height / sheet.height);
        for (const print::Placement& placed : sheet.placements) {
            if (placed.page >= sizes.size())
                continue;
            const double w = sizes[placed.page].width, h = sizes[placed.page].height;
            const double longest = std::max(w, h);
            // The hypotenuse gives the placement's scale even when the page is turned. On a 612 x
            // 792 sheet fit is 356 / 792, about 0.45, so an unscaled page at base 1 is raised to
            // 0.6 below.
            double scale = base * std::hypot(placed.matrix.a, placed.matrix.b) * fit;
            if (!std::isfinite(scale) || !std::isfinite(longest) || longest < kSmallestSide ||
                scale < kSmallestScale)
                continue;
            // The texture limit comes last and wins over the sharp minimum: a side of 10000 points
            // gets 0.4096.
            scale = std::min({std::max(scale, kSharpScale), static_cast<double>(kLargestScale),
                              limit / longest});
            const double bytes = 4 * std::ceil(w * scale) * std::ceil(h * scale);
            add_wish(wishes, total, {placed.page, static_cast<float>(scale), bytes});
        }
    }
    return wishes;
}

std::uint64_t preview_scale_key(float scale) {
    const double steps = std::round(static_cast<double>(scale) * 65536.0);
    // Written as a negation so that NaN gives 0 too.
    if (!(steps > 0))
        return 0;
    // As a double this bound is 2^64, which the cast below could not hold.
    if (steps >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(steps);
}

}  // namespace folionix::ui::print_ui
