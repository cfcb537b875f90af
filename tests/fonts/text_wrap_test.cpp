#include "fonts/text_wrap.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fonts/text_width.hpp"

namespace folionix::fonts {
namespace {

using ::testing::ElementsAre;

// At size 1000 widths are the table's units: "a" 556, space 278.
TEST(WrapText, HardAndSoftBreaks) {
    EXPECT_THAT(wrap_text_helvetica("", 1000, 1000), ElementsAre(""));
    EXPECT_THAT(wrap_text_helvetica("a\n", 1000, 1000), ElementsAre("a", ""));
    EXPECT_THAT(wrap_text_helvetica("a\r\nb\rc\n\nd", 1000, 1000),
                ElementsAre("a", "b", "c", "", "d"));
    // "a a" is 1390 wide: it fits 1390 but not 1389.
    EXPECT_THAT(wrap_text_helvetica("a a a", 1000, 1390), ElementsAre("a a", "a"));
    EXPECT_THAT(wrap_text_helvetica("a a a", 1000, 1389), ElementsAre("a", "a", "a"));
    // White space at a soft break is dropped; no-break and other Unicode spaces break too.
    EXPECT_THAT(wrap_text_helvetica("aa   aa", 1000, 1200), ElementsAre("aa", "aa"));
    EXPECT_THAT(wrap_text_helvetica("aa\xE2\x80\x83" "aa", 1000, 1200), ElementsAre("aa", "aa"));
}

TEST(WrapText, LongWordIsSplitInside) {
    EXPECT_THAT(wrap_text_helvetica("aaaaa i", 1000, 1200), ElementsAre("aa", "aa", "a i"));
}

TEST(WrapText, EveryLineFitsItsWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    for (double width : {30.0, 55.0, 80.0, 200.0}) {
        for (const std::string& line : wrap_text_helvetica(text, 12, width)) {
            EXPECT_LE(helvetica_text_width(line, 12), width) << line;
            EXPECT_FALSE(line.empty());
        }
    }
}

TEST(WrapText, DegenerateWidthsStillProgress) {
    // Nothing fits: one character per line, never an endless loop.
    EXPECT_THAT(wrap_text_helvetica("ab c", 12, 0), ElementsAre("a", "b", "c"));
    EXPECT_THAT(wrap_text_helvetica("ab", 12, -5), ElementsAre("a", "b"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THAT(wrap_text_helvetica("ab cd\nef", 12, nan), ElementsAre("ab cd", "ef"));
    EXPECT_THAT(wrap_text_helvetica("ab cd", nan, 10), ElementsAre("ab cd"));
    EXPECT_THAT(wrap_text_helvetica("ab cd", 0, 10), ElementsAre("ab cd"));
}

}  // namespace
}  // namespace folionix::fonts
