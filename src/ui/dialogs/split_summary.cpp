/*
 * Previews a split by running organize::split_points on the page count and counting the entries it
 * returns.
 */
#include "ui/dialogs/split_summary.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::dialogs {

std::string split_summary(std::uint64_t page_count, const organize::SplitRule& rule) {
    const std::size_t files = organize::split_points(page_count, rule).size();
    const std::string pages = std::to_string(page_count);
    // The singular has a sentence of its own; a count of 0 takes the plural one.
    if (files == 1)
        return i18n::fill_placeholders(i18n::tr("Creates 1 file from {n} pages."), {{"n", pages}});
    return i18n::fill_placeholders(i18n::tr("Creates {f} files from {n} pages."),
                                   {{"f", std::to_string(files)}, {"n", pages}});
}

}  // namespace folionix::ui::dialogs
