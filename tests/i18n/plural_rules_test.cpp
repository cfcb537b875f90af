/*
 * Pins the form index that the plural rules return for sample counts, and the number of forms
 * computed from each rule. A table row holds one rule with its expected indices, matched by
 * position to the shared counts.
 */
#include "i18n/plural_rules.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace folionix::i18n {
namespace {

// The samples tell a rule on the last digits from one on the whole number: under the Russian rule
// 21 takes form 0 like 1, while 11 takes form 2. Adding a count means adding a column to each row.
constexpr std::array<std::uint64_t, 15> counts{0,  1,  2,  3,   4,   5,   11, 12,
                                               14, 21, 22, 100, 101, 102, 111};

struct RuleCase {
    std::string name;
    PluralRule rule;
    std::size_t forms;
    std::array<std::size_t, counts.size()> indices;  // one per entry of `counts`
};

TEST(PluralRules, IndexForEachCountAndFormCount) {
    const RuleCase cases[] = {
        //                               0  1  2  3  4  5 11 12 14 21 22 100 101 102 111
        {"one_other", plural_one_other, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"none", plural_none, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pt", plural_pt, 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"fr", plural_fr, 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"cs", plural_cs, 3, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"russian", plural_russian, 3, {2, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1, 2, 0, 1, 2}},
        // Polish keeps 21 and 101 in the "many" form: only exactly 1 takes the first form.
        {"pl", plural_pl, 3, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2}},
        {"sl", plural_sl, 4, {3, 0, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 0, 1, 3}},
        {"lt", plural_lt, 3, {2, 0, 1, 1, 1, 1, 2, 2, 2, 0, 1, 2, 0, 1, 2}},
        {"ar", plural_ar, 6, {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 4}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(c.rule(counts[i]), c.indices[i]) << c.name << " n=" << counts[i];
        }
        EXPECT_EQ(plural_form_count(c.rule), c.forms) << c.name;
    }
}

TEST(PluralRules, LargeCountsUseTheLastTwoDigits) {
    // The number ends in 11, so it takes the last form although its final digit is 1.
    EXPECT_EQ(plural_russian(1'000'011), 2u);
    // The largest count ends in 15, so both calls give form 4.
    EXPECT_EQ(plural_ar(UINT64_MAX), plural_ar(UINT64_MAX % 100));
    EXPECT_EQ(plural_sl(1'000'001), 0u);
}

}  // namespace
}  // namespace folionix::i18n
