#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The matchers of sensitive data that Find text and redact offers: phone numbers, e-mail
// addresses, payment-card numbers, US Social Security numbers and dates. Texts are sequences of
// Unicode scalar values and positions count characters, so that a match maps onto the glyphs of
// a page one to one.
namespace folionix::redact::patterns {

enum class PatternKind : std::uint8_t { Phone, Email, Card, Ssn, Date };
inline constexpr std::size_t kPatternKinds = 5;

// A half-open range of character positions.
using Range = std::pair<std::size_t, std::size_t>;

struct Match {
    bool matched = false;
    std::size_t length = 0;
};

// The matches of one kind, ascending and not overlapping; a match is never looked for inside an
// earlier one.
std::vector<Range> find_matches(PatternKind kind, std::u32string_view text);

// The same over UTF-8 text, as byte ranges. A byte that is not well-formed UTF-8 counts as one
// character that matches nothing.
std::vector<Range> find_matches_utf8(PatternKind kind, std::string_view text);

// Each matcher asks whether a match begins at `start` (inside the text) and how long it is.
Match match_phone(std::u32string_view text, std::size_t start);
Match match_email(std::u32string_view text, std::size_t start);
Match match_card(std::u32string_view text, std::size_t start);
Match match_ssn(std::u32string_view text, std::size_t start);
Match match_date(std::u32string_view text, std::size_t start);

// The length of the month name or abbreviation at a position (a dot after an abbreviation
// included), in English, Turkish, German, French or Italian.
std::optional<std::size_t> match_month(std::u32string_view text, std::size_t at);

// One word compared at a position with case folded (dotted and dotless i alike); the word must
// not run on into a letter. The length is the word's.
Match match_word(std::u32string_view text, std::size_t at, std::u32string_view word);

// An ASCII letter or digit, or any other letter or number outside the scripts written without
// spaces between words.
bool is_word_char(char32_t c);

}  // namespace folionix::redact::patterns
