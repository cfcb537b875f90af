#include "i18n/placeholders.hpp"

#include <gtest/gtest.h>

namespace folionix::i18n {
namespace {

using Names = std::vector<std::string>;

TEST(FillPlaceholders, EdgeCases) {
    struct Case {
        std::string_view message;
        std::string_view expected;
    };
    const Case cases[] = {
        {"{a} and {b}", "1 and {b}"},  // a name without a pair stays with its braces
        {"Open {a", "Open {a"},        // an unclosed tail stays as written
        {"x {{a} y", "x {{a} y"},      // "{a" matches nothing: no brace escape
        {"{a}{a}", "11"},              // every occurrence is replaced
        {"{c}", "{a}"},                // a value is not scanned again
        {"{}", "{}"},                  // an empty name matches no pair
        {"} {a} {", "} 1 {"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_placeholders(c.message, {{"a", "1"}, {"c", "{a}"}}), c.expected)
            << c.message;
    }
}

TEST(FillPlaceholders, FirstPairOfANameWins) {
    EXPECT_EQ(fill_placeholders("{n}", {{"n", "first"}, {"n", "second"}}), "first");
}

TEST(Placeholders, SortedWithDuplicatesAndStopAtAnUnclosedBrace) {
    EXPECT_EQ(placeholders("{b} {a} {a}"), (Names{"a", "a", "b"}));
    EXPECT_EQ(placeholders("{a} {b and more"), (Names{"a"}));
    EXPECT_EQ(placeholders("{{x}"), (Names{"{x"}));
    EXPECT_EQ(placeholders("none"), Names{});
}

TEST(Placeholders, PluralFormsDifferWhenTheirSortedNamesDo) {
    using Forms = std::vector<std::string_view>;
    EXPECT_FALSE(placeholders_differ("{n} file", Forms{"{n} files", "{n} file"}));
    EXPECT_TRUE(placeholders_differ("{n} file", Forms{"{n} x", "files"}));
    EXPECT_FALSE(placeholders_differ("{a} {b}", Forms{"{b} {a}"}));
    EXPECT_TRUE(placeholders_differ("{a} {a}", Forms{"{a}"}));
    EXPECT_FALSE(placeholders_differ("{a}", {}));
}

}  // namespace
}  // namespace folionix::i18n
