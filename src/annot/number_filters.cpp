/*
 * Each filter takes a list that may be absent and returns it untouched or returns nothing; no list
 * is trimmed or repaired. An absent list stays absent.
 */
#include "annot/number_filters.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::annot {
namespace {

bool finite_numbers_only(const Numbers& numbers) {
    return std::ranges::all_of(numbers, [](double v) { return std::isfinite(v); });
}

// Callers work out the flag before they move the list in here, since a moved-from list could no
// longer be measured.
std::optional<Numbers> kept_when(std::optional<Numbers> numbers, bool keep) {
    return keep ? std::move(numbers) : std::nullopt;
}

}  // namespace

std::optional<Numbers> keep_finite_rect(std::optional<Numbers> numbers) {
    const bool keep = numbers && numbers->size() == 4 && finite_numbers_only(*numbers);
    return kept_when(std::move(numbers), keep);
}

std::optional<Numbers> keep_point_list(std::optional<Numbers> numbers) {
    const bool keep = numbers && numbers->size() >= 4 && numbers->size() % 2 == 0 &&
                      finite_numbers_only(*numbers);
    return kept_when(std::move(numbers), keep);
}

std::optional<Numbers> keep_positive_pair(std::optional<Numbers> numbers) {
    // The size is tested first, so the two element reads stay in range. A NaN compares false with
    // 0 and is refused without a test of its own.
    const bool keep = numbers && numbers->size() == 2 && (*numbers)[0] > 0 && (*numbers)[1] > 0;
    return kept_when(std::move(numbers), keep);
}

std::optional<Numbers> keep_quad_points(std::optional<Numbers> numbers) {
    const bool keep = numbers && !numbers->empty() && numbers->size() % 8 == 0;
    return kept_when(std::move(numbers), keep);
}

std::optional<Numbers> keep_rect_differences(std::optional<Numbers> numbers) {
    // As with the positive pair, a NaN fails the comparison; zeros are allowed here.
    const bool keep = numbers && numbers->size() == 4 &&
                      std::ranges::all_of(*numbers, [](double v) { return v >= 0; });
    return kept_when(std::move(numbers), keep);
}

std::optional<Numbers> keep_callout_line(std::optional<Numbers> numbers) {
    const bool keep = numbers && (numbers->size() == 4 || numbers->size() == 6);
    return kept_when(std::move(numbers), keep);
}

}  // namespace folionix::annot
