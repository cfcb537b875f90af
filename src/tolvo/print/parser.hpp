#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tolvo/print/object.hpp"

namespace folionix::tolvo_print {

// Objects nested deeper than this are refused.
inline constexpr std::uint64_t kMaxObjectDepth = 64;

// A cursor that reads PDF objects from a byte range it never reads past, counting the objects
// and the token bytes it copies against budgets its caller sets. Strings and numbers keep the
// exact bytes of their tokens. After a failure the position may stand anywhere in the range.
struct Parser {
    std::span<const std::uint8_t> bytes;
    std::uint64_t end = 0;
    std::uint64_t position = 0;
    std::uint64_t objects_parsed = 0;
    std::uint64_t token_bytes = 0;
    std::uint64_t object_limit = 0;
    std::uint64_t token_byte_limit = 0;
    // Set when a budget ran out, to tell that from bad syntax.
    bool budget_exceeded = false;

    Parser(std::span<const std::uint8_t> range, std::uint64_t objects, std::uint64_t token_limit)
        : bytes(range), end(range.size()), object_limit(objects), token_byte_limit(token_limit) {}

    std::optional<Object> parse_object(std::uint64_t depth);
    // After "<<".
    std::optional<Dictionary> parse_dictionary(std::uint64_t depth);
    // After "/": the decoded name bytes.
    std::optional<std::string> parse_name();
    // On "<" or "(": the whole token.
    std::optional<StringToken> parse_hex_string();
    std::optional<StringToken> parse_literal_string();
    // Digits within 64 bits, after white space; the cursor stays on the token when it is none.
    std::optional<std::uint64_t> read_unsigned();
    // The word next, followed by white space, a delimiter or the end: consumed.
    bool expect_keyword(std::string_view word);
    // The run of regular characters at the cursor, possibly empty.
    std::string_view take_regular();
    // Skips white space and comments; false when a comment runs to the end.
    bool skip_space();

  private:
    bool charge_tokens(std::uint64_t length);
    std::optional<Object> number_or_reference();
};

bool is_pdf_white_space(std::uint8_t byte);
bool is_pdf_delimiter(std::uint8_t byte);

}  // namespace folionix::tolvo_print
