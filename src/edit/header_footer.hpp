#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/watermark.hpp"

namespace folionix::edit {

struct HeaderFooter {
    // Header left, centre, right, then footer left, centre, right.
    std::array<std::string, 6> texts;
    double font_size = 10;  // above 0, at most 200
    Rgb colour{0, 0, 0};
    double margin_top = 36;
    double margin_bottom = 36;
    double margin_left = 72;
    double margin_right = 72;
    std::uint32_t start_number = 1;  // printed on the first listed page
    bool underline = false;

    // The first character of the texts, in order, that WinAnsi cannot hold: line feeds (with a
    // carriage return just before one) and tabs pass, a carriage return anywhere else does not.
    std::optional<char32_t> first_unencodable_char() const;
};

// The date that date tokens print.
struct MarkDate {
    std::int64_t year = 1970;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
};

// The Bates number of the first listed page: the start field of the first Bates token in the
// first text that has one (1 when that field cannot be read); none when no text has a token,
// and the writer then starts at 1.
std::optional<std::uint64_t> bates_start(const std::array<std::string, 6>& texts);

// The refusals for numbers that would pass their range on a later page.
Error error_header_numbers_too_large();
Error error_bates_numbers_too_large();

// The text with every "<<token>>" replaced for one page.
std::string expand_header_tokens(std::string_view text, std::uint32_t page_number,
                                 std::uint64_t page_count, std::uint64_t bates,
                                 const MarkDate& date);

Result<void> add_header_footer(cos::Document& document,
                               const std::vector<std::uint64_t>& page_indices,
                               const HeaderFooter& settings, bool replace, const MarkDate& date);

}  // namespace folionix::edit
