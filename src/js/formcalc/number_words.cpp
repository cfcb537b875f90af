/*
 * Spells amounts by taking off billions, millions and thousands in turn, giving each group of up
 * to three digits to words_below_thousand and joining the pieces with spaces.
 */
#include "js/formcalc/number_words.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace folionix::js::formcalc {
namespace {

// The index is the number itself, which covers the irregular words up to 19.
constexpr std::array<std::string_view, 20> kUnits = {
    "Zero",    "One",     "Two",       "Three",    "Four",     "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit. The first two entries stay blank because remainders below 20 are
// taken from kUnits.
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "Twenty",  "Thirty",
                                                    "Forty", "Fifty", "Sixty",   "Seventy",
                                                    "Eighty", "Ninety"};

struct Scale {
    std::uint64_t size;
    std::string_view word;
};
// Must run from largest to smallest, because each step leaves its remainder to the next.
constexpr std::array<Scale, 3> kScales = {
    Scale{1'000'000'000, "Billion"}, Scale{1'000'000, "Million"}, Scale{1'000, "Thousand"}};

}  // namespace

// Requires n below 1000, or n / 100 could run past kUnits. 342 gives "Three Hundred Forty-Two",
// and 300 gives "Three Hundred" with no "Zero" after it.
std::string words_below_thousand(unsigned n) {
    std::vector<std::string> parts;
    if (n >= 100) {
        parts.push_back(std::string(kUnits[n / 100]) + " Hundred");
    }
    const unsigned r = n % 100;
    if (r > 19) {
        std::string tens(kTens[r / 10]);
        if (r % 10 != 0) {
            tens += "-" + std::string(kUnits[r % 10]);
        }
        parts.push_back(std::move(tens));
    } else if (r > 0) {
        parts.emplace_back(kUnits[r]);
    } else if (n == 0) {
        parts.emplace_back(kUnits[0]);
    }
    return fmt::format("{}", fmt::join(parts, " "));
}

std::string word_num(double x, bool dollars) {
    // The upper bound also keeps x * 100 well within the range of the integer cast below.
    if (std::isnan(x) || std::isinf(x) || x < 0 || x >= 1e12) {
        return {};
    }
    // Rounding to cents comes before the split, so 1.999 gives 200 cents and spells two dollars
    // and 00 cents. Without dollars the fraction is dropped and the same value gives "One".
    const auto cents = static_cast<std::uint64_t>(std::round(x * 100));
    std::uint64_t amount = dollars ? cents / 100 : static_cast<std::uint64_t>(std::trunc(x));
    const std::uint64_t whole = amount;
    // Dollars from 999,999,999,999.995 round up to 10^12, beyond the three-digit groups: such an
    // amount cannot be spelled either.
    if (whole >= 1'000'000'000'000) {
        return {};
    }
    std::vector<std::string> parts;
    for (const Scale& scale : kScales) {
        if (amount >= scale.size) {
            parts.push_back(fmt::format("{} {}",
                                        words_below_thousand(unsigned(amount / scale.size)),
                                        scale.word));
            amount %= scale.size;
        }
    }
    // A lone zero still needs a word, but 1,000,000 must end at "One Million".
    if (amount != 0 || parts.empty()) {
        parts.push_back(words_below_thousand(static_cast<unsigned>(amount)));
    }
    std::string text = fmt::format("{}", fmt::join(parts, " "));
    if (dollars) {
        const std::uint64_t rest = cents % 100;
        // Singular and plural are chosen separately: 1.01 gives "One Dollar And 01 Cent".
        text += fmt::format(" {} And {:02} {}", whole == 1 ? "Dollar" : "Dollars", rest,
                            rest == 1 ? "Cent" : "Cents");
    }
    return text;
}

}  // namespace folionix::js::formcalc
