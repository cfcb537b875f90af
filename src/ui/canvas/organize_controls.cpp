/*
 * Builds the organise header's texts from the numbers passed in, keeping no state; only the status
 * text goes through translation.
 */
#include "ui/canvas/organize_controls.hpp"

#include <cmath>

#include <fmt/format.h>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::canvas {

std::string organize_status_text(std::uint64_t current_page, std::uint64_t page_count,
                                 std::uint64_t selected) {
    if (selected == 0) {
        // The page index counts from zero: index 4 of 12 pages reads "Page 5 of 12".
        return i18n::fill_placeholders(i18n::tr("Page {p} of {n}"),
                                       {{"p", fmt::format("{}", current_page + 1)},
                                        {"n", fmt::format("{}", page_count)}});
    }
    return i18n::fill_placeholders(
        i18n::tr_plural(i18n::current_language(), selected, "1 page selected", "{n} pages selected"),
        {{"n", fmt::format("{}", selected)}});
}

std::string organize_scale_label(float scale) {
    // NaN and infinity become 0, as casting them to an integer is undefined; a scale of 1.5625
    // gives 156.
    const double percent = std::isfinite(scale) ? std::round(static_cast<double>(scale) * 100) : 0;
    return fmt::format("{}%", static_cast<long long>(percent));
}

}  // namespace folionix::ui::canvas
