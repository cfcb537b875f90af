#include "render/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/text_device.hpp"

namespace folionix::render {
namespace {

// The text passes ask about code points without decoding into a vector; they must read every
// text, malformed ones included, exactly as decode_utf8 does.
TEST(UnicodeSteps, AnyCodePointReadsTextsAsDecodeDoes) {
    const std::vector<std::string> texts{
        "", "a", " \t", "\xC2\xA0", "\xE2\x80\x83x", "\xF0\x9F\x98\x80",  // well-formed
        "\xC3", "\xE2\x82", "\x80", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "a\xF4\x90\x80\x80" "b"};
    const std::vector<bool (*)(char32_t)> predicates{
        [](char32_t c) { return c == 0xFFFD; }, is_white_space, is_alphabetic,
        [](char32_t c) { return c > 0x7F; }};
    for (const std::string& text : texts) {
        const std::vector<char32_t> decoded = decode_utf8(text);
        for (auto* pred : predicates) {
            EXPECT_EQ(any_code_point(text, pred), std::any_of(decoded.begin(), decoded.end(), pred))
                << "text of " << text.size() << " bytes";
        }
    }
}

TEST(UnicodeSteps, VisibleAndNonWhiteCharacters) {
    struct Case {
        std::string text;
        bool visible;
        bool non_white;
    };
    const std::vector<Case> cases{
        {"", false, false},
        {" ", true, false},
        {"\t", false, false},
        {"\x7F", false, true},
        {"\xC2\x85", false, false},  // U+0085, a C1 control and white space
        {"\xC2\x9F", false, true},   // U+009F
        {"\xC2\xA0", true, false},   // no-break space
        {"\xC3", true, true},        // cut short: U+FFFD
        {"\x01x", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_visible_char(c.text), c.visible) << c.text.size() << " bytes";
        EXPECT_EQ(has_non_white_space(c.text), c.non_white) << c.text.size() << " bytes";
    }
}

}  // namespace
}  // namespace folionix::render
