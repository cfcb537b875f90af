// The sensitive-data matchers: each kind's table of texts and what it finds, read back as the
// matched substrings.
#include <gtest/gtest.h>

#include "redact/patterns.hpp"

namespace folionix::redact::patterns {
namespace {

// Runs the matchers over short texts and compares what they find, in order, with the expected
// substrings. The table test goes through found_in, which cuts the matched byte ranges out of the
// UTF-8 text, so an empty list means that nothing may match. The remaining tests call
// find_matches, match_month and is_word_char on UTF-32 text, where positions count characters.
std::vector<std::string> found_in(PatternKind kind, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& [start, end] : find_matches_utf8(kind, text))
        found.push_back(text.substr(start, end - start));
    return found;
}

struct Case {
    PatternKind kind;
    std::string text;
    std::vector<std::string> found;
};

TEST(RedactPatterns, FindWhatEachKindStandsFor) {
    using enum PatternKind;
    // Many rows differ from a neighbour in one detail. The card ending in 1111 has the Luhn sum 30
    // and passes, the one ending in 1112 has 31 and fails; "2024/03-15" mixes its separators and
    // is no date.
    const std::vector<Case> cases{
        {Phone, "", {}},
        {Phone, "555-123-4567", {"555-123-4567"}},
        {Phone, "5551234567", {}},
        {Phone, "(555) 123-4567", {"(555) 123-4567"}},
        {Phone, "call +49 30 1234567 now", {"+49 30 1234567"}},
        {Phone, "555-1234", {}},
        {Phone, "030 123456", {"030 123456"}},
        {Phone, "01.02.2020", {}},
        {Phone, "ab555-123-4567", {}},
        {Phone, "Call 555-123-4567 or (555) 987 6543.", {"555-123-4567", "(555) 987 6543"}},
        {Phone, "Order 1234555123456789", {}},
        {Email, "Mail ann.lee@example.co.uk, not @nobody", {"ann.lee@example.co.uk"}},
        {Email, "a@b.c1", {}},
        {Email, "a@b.c", {}},
        {Email, "a@bcom", {}},
        {Email, "..@b.com", {}},
        {Email, "x@host.com-", {}},
        {Email, "jürgen@straße.de", {"jürgen@straße.de"}},
        {Card, "4111 1111 1111 1111", {"4111 1111 1111 1111"}},
        {Card, "4111 1111 1111 1112", {}},
        {Card, "4111-1111-1111-1111-1234", {"4111-1111-1111-1111"}},
        {Card, "4111  1111 1111 1111", {}},
        {Ssn, "123-45-6789", {"123-45-6789"}},
        {Ssn, "123 45-6789", {"123 45-6789"}},
        {Ssn, "000-12-3456 666-12-3456 912-34-5678 123-45-67890", {}},
        {Date, "2024-03-15", {"2024-03-15"}},
        {Date, "15.03.2024", {"15.03.2024"}},
        {Date, "3/15/24", {"3/15/24"}},
        {Date, "15 März 2024", {"15 März 2024"}},
        {Date, "5. Mai 2020", {"5. Mai 2020"}},
        {Date, "March 5, 2020", {"March 5, 2020"}},
        {Date, "Mar. 5 2020", {"Mar. 5 2020"}},
        {Date, "MAYIS 5 2020", {"MAYIS 5 2020"}},
        {Date, "5 march2020", {"5 march2020"}},
        {Date, "2024/03-15", {}},
        {Date, "123-45-6789", {}},
        {Date, "March 2020", {}},
        {Date, "5 March 20", {}},
        {Date, "Sept 5 2020", {}},
        {Date, "x2024-03-15", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found_in(c.kind, c.text), c.found)
            << "kind " << static_cast<int>(c.kind) << ": " << c.text;
}

TEST(RedactPatterns, RangesCountCharactersAndUnknownKindsFindNothing) {
    const std::u32string text = U"Ünïcode 2024-03-15";
    // "Ünïcode " is eight characters and the date ten, hence 8 to 18; counted in UTF-8 bytes it
    // would be 10 to 20.
    EXPECT_EQ(find_matches(PatternKind::Date, text), (std::vector<Range>{{8, 18}}));
    EXPECT_TRUE(find_matches(static_cast<PatternKind>(9), text).empty());
}

TEST(RedactPatterns, MonthWordsFoldCaseAndStopBeforeLetters) {
    // The result takes in the whole word, here seven characters, and ğ has to match its capital
    // too.
    EXPECT_EQ(match_month(U"Ağustos", 0), 7u);
    EXPECT_EQ(match_month(U"AĞUSTOS", 0), 7u);
    EXPECT_EQ(match_month(U"sept", 0), std::nullopt);
    EXPECT_EQ(match_month(U"Mar.", 0), 4u) << "the dot joins an abbreviation";
    // Starting at 1 skips the x, but the letter before the start still rules the month out.
    EXPECT_EQ(match_month(U"xmarch", 1), std::nullopt);
    EXPECT_FALSE(is_word_char(U'中')) << "scripts without spaces between words";
    EXPECT_TRUE(is_word_char(U'é'));
}

}  // namespace
}  // namespace folionix::redact::patterns
