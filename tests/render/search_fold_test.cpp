/*
 * Runs fold_for_search over a table of UTF-8 strings and compares each result with its expected
 * folding.
 */
#include <gtest/gtest.h>

#include "render/search_fold.hpp"

namespace folionix::render {
namespace {

TEST(FoldForSearch, FoldsAsSearchExpects) {
    struct Case {
        const char* input;
        const char* folded;
    };
    // Dotted and dotless i both fold to plain i, a word-final Σ becomes σ and not ς, and ß is not
    // expanded to ss.
    const Case cases[] = {
        {"İstanbul", "istanbul"},
        {"ISTANBUL", "istanbul"},
        {"ıstanbul", "istanbul"},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευσ"},
        {"Straße", "straße"},
        {"ÀÉÎ", "àéî"},
        {"123 漢字", "123 漢字"},
        {"", ""},
        {"\xC2\xB5", "\xC2\xB5"},  // µ below U+00C0 stays as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fold_for_search(c.input), c.folded) << c.input;
    }
}

}  // namespace
}  // namespace folionix::render
