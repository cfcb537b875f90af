/*
 * Turns a number into lower-case roman or letter text, giving none instead of a cut text when the
 * smaller of `limit` and kMaxNumeralBytes would be passed.
 */
#include "cos/page_labels.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace folionix::cos::page_labels {

std::optional<std::string> roman_numeral(std::uint64_t number, std::uint64_t limit) {
    // Must stay in descending order with the subtractive pairs included, as the loop takes the
    // largest part that fits: 1994 gives m, cm, xc, iv.
    static constexpr std::pair<std::uint64_t, std::string_view> kParts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    const std::uint64_t max_bytes = std::min(limit, kMaxNumeralBytes);
    std::string text;
    for (const auto& [value, part] : kParts) {
        while (number >= value) {
            // Checked before each append, so a huge number stops at the limit instead of
            // writing millions of m.
            if (text.size() + part.size() > max_bytes) {
                return std::nullopt;
            }
            text += part;
            number -= value;
        }
    }
    return text;
}

std::optional<std::string> letters(std::uint64_t number, std::uint64_t limit) {
    // Counts from zero: 28 gives k = 27, so two letters of index 1, "bb".
    const std::uint64_t k = number == 0 ? 0 : number - 1;
    const std::uint64_t count = k / 26 + 1;
    if (count > std::min(limit, kMaxNumeralBytes)) {
        return std::nullopt;
    }
    return std::string(count, static_cast<char>('a' + k % 26));
}

}  // namespace folionix::cos::page_labels
