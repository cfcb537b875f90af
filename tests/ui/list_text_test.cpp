#include <gtest/gtest.h>

#include <string>

#include "ui/text/collapse_whitespace.hpp"
#include "ui/text/text_trims.hpp"

namespace folionix::ui {
namespace {

TEST(CollapseWhitespace, OneBlankBetweenWordsAndNoneAtTheEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"\u00A0\u3000", ""},
        {"one\t\n\u00A0\u00A0two", "one two"},
        {"  lead and trail \n", "lead and trail"},
        {"a\u0085b\u1680c\u2000d\u200Ae\u2028f\u2029g\u202Fh\u205Fi", "a b c d e f g h i"},
        // zero-width space, soft hyphen and word joiner are not white space
        {"a\u200Bb\u00ADc\u2060d", "a\u200Bb\u00ADc\u2060d"},
        // a broken sequence is kept byte for byte, and a space after it still separates
        {"x\xE2\x80 y", "x\xE2\x80 y"},
        {"\xFF\n\xFF", "\xFF \xFF"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(collapse_whitespace(text), expected) << text;
    }
}

TEST(TextTrims, RemoveEveryRepetitionAtTheirEndOnly) {
    struct Case {
        std::string_view (*trim)(std::string_view);
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {trim_angle_brackets, "<<Page 1 of n>>", "Page 1 of n"},
        {trim_angle_brackets, "<>a<b>", "a<b"},
        {trim_angle_brackets, "<<>>", ""},
        {trim_angle_brackets, "><m/d/yyyy<>", "m/d/yyyy"},
        {trim_angle_brackets,
         "\xC2\xAB"
         "1\xC2\xBB",
         "\xC2\xAB"
         "1\xC2\xBB"},
        {trim_percent_suffix, "150%%", "150"},
        {trim_percent_suffix, "%150", "%150"},
        {trim_percent_suffix, "%", ""},
        {trim_percent_suffix, "150\xEF\xBC\x85", "150\xEF\xBC\x85"},  // a full-width percent stays
    };
    for (const Case& c : cases) {
        const std::string_view trimmed = c.trim(c.text);
        EXPECT_EQ(trimmed, c.expected) << c.text;
        // A view into the argument, nothing copied.
        if (!trimmed.empty()) {
            EXPECT_GE(trimmed.data(), c.text.data());
            EXPECT_LE(trimmed.data() + trimmed.size(), c.text.data() + c.text.size());
        }
    }
}

}  // namespace
}  // namespace folionix::ui
