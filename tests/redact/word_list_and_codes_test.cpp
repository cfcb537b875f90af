// Word lists, reason-code overlay texts and overlay numbers.
#include <gtest/gtest.h>

#include "redact/error.hpp"
#include "redact/number_text.hpp"
#include "redact/reason_codes.hpp"
#include "redact/word_list.hpp"

namespace folionix::redact {
namespace {

TEST(RedactWordList, TrimsDropsBlanksAndRepeatsAndStopsAtTheCap) {
    // Trimming comes before the check for repeats, so the third line counts as a repeat of the
    // first. Alpha stays because the comparison is case-sensitive.
    EXPECT_EQ(parse_word_list("alpha\nAlpha\n alpha \n\n \t\n\xC2\xA0x\xE3\x80\x80"),
              (std::vector<std::string>{"alpha", "Alpha", "x"}))
        << "no-break and ideographic spaces are white space too";
    std::string many;
    // Numbering starts at 0, so w999 is the thousandth entry and the last five lines, w1000 to
    // w1004, are dropped.
    for (int i = 0; i < 1005; ++i)
        many += "w" + std::to_string(i) + "\r\n";
    const auto entries = parse_word_list(many);
    ASSERT_EQ(entries.size(), kMaxWordListEntries);
    EXPECT_EQ(entries.back(), "w999") << "carriage returns are trimmed with the line";

    const std::string long_line(300, 'a');
    // The first line shrinks from 300 to 256 letters and the second, 257 long, loses its b, so
    // both become the same entry.
    EXPECT_EQ(parse_word_list(long_line + "\n" + std::string(256, 'a') + "b"),
              std::vector<std::string>{std::string(256, 'a')})
        << "cut to 256 characters, and lines agreeing that far count once";
    // This is 257 characters in 259 bytes. Keeping 256 characters takes 257 bytes; a cut at 256
    // bytes would split a two-byte character.
    const std::string wide = std::string(255, 'a') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(parse_word_list(wide).front(), std::string(255, 'a') + "\xC3\xA9")
        << "characters, not bytes";
}

TEST(RedactReasonCodes, ListInTheSetsOrderOrRefuseForeignCodes) {
    const CodeSet& foia = code_sets()[0];
    const CodeSet& privacy = code_sets()[1];
    EXPECT_EQ(foia.codes.size(), 16u);
    EXPECT_EQ(privacy.codes.size(), 10u);
    using Codes = std::vector<std::string_view>;
    EXPECT_EQ(reason_codes_text(foia, Codes{"(b)(6)", "(b)(1)(A)"}), "(b)(1)(A), (b)(6)");
    EXPECT_EQ(reason_codes_text(foia, Codes{"(b)(6)", "(b)(6)"}), "(b)(6)");
    // A code outside the set gives no text at all. Codes must match exactly, so the trailing space
    // in the next case is refused too, while an empty choice is valid and gives an empty text.
    EXPECT_EQ(reason_codes_text(privacy, Codes{"(b)(6)"}), std::nullopt);
    EXPECT_EQ(reason_codes_text(foia, Codes{"(b)(6) "}), std::nullopt);
    EXPECT_EQ(reason_codes_text(foia, Codes{}), "");
    EXPECT_EQ(reason_codes_text(CodeSet{"none", "None", {}}, Codes{"(b)(6)"}), std::nullopt);
}

TEST(RedactNumbers, ThreeDecimalsWithoutTrailingZeros) {
    // 2.0001 rounds to 2.000 and then loses its zeros and point, but the zero in 10 must stay. A
    // negative value that rounds to zero loses its sign.
    const std::vector<std::pair<double, std::string>> cases{
        {12, "12"}, {10, "10"},     {0.5, "0.5"},     {1.23456, "1.235"}, {2.0001, "2"},
        {0, "0"},   {-3.25, "-3.25"}, {0.0004, "0"}, {-0.0004, "0"},     {12.5, "12.5"},
        {1e17, "100000000000000000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format_number(value), text) << value;
}

TEST(RedactErrors, ReadAsTheUserSeesThem) {
    // One wording for every count, as the other counted messages of the program read.
    EXPECT_EQ(RedactError::not_verified(3).to_string(),
              "redaction could not be verified: 3 item(s) were still found under the marks, so "
              "nothing was changed");
    EXPECT_EQ(RedactError::not_verified(1).to_string(),
              "redaction could not be verified: 1 item(s) were still found under the marks, so "
              "nothing was changed");
    EXPECT_EQ(RedactError::unreadable_content(2).to_string(),
              "page 2 has content that can't be read, so it can't be redacted safely");
    const cos::Error cos_error = cos::Error::decode("bad data");
    EXPECT_EQ(RedactError(cos_error).to_string(), cos_error.to_string());
    // page_missing takes an index counted from 0 and prints it one higher, whereas
    // unreadable_content above prints the number it is given.
    EXPECT_EQ(RedactError(edit::EditError::page_missing(0)).to_string(), "page 1 does not exist");
    EXPECT_EQ(RedactError::overlay_text("As written.").to_string(), "As written.");
}

}  // namespace
}  // namespace folionix::redact
