#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Card labels of the combine-files grid: a name shortened in the middle so its ending (the
// extension, a page count) stays readable.
namespace folionix::ui::combine_grid {

// The first `count` characters of the name (all of them when it has fewer), "…", then the suffix.
std::string middle_ellipsis(std::span<const char32_t> name, std::size_t count,
                            std::string_view suffix);

// The longest such label that `fits`, found by halving: `fits` is asked about the label for a
// count and must be monotone (fewer characters never fit worse). The label for 0 characters is
// used when nothing fits.
template <typename Fits>
std::string fitting_middle_ellipsis(std::span<const char32_t> name, std::string_view suffix,
                                    Fits&& fits) {
    std::size_t lo = 0;
    std::size_t hi = name.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(middle_ellipsis(name, mid, suffix))) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return middle_ellipsis(name, lo, suffix);
}

}  // namespace folionix::ui::combine_grid
