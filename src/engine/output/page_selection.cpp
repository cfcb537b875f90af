/*
 * Turns typed page selections into 0-based indices and carries their errors between the engine's
 * type and the print module's. parse_page_selection leaves the reading to the print module and
 * translates its errors. parse_typed_pages reads the text itself, sending each number through
 * page_number and collecting the results in an ordered set. as_print_error goes the other way, so
 * that errors of either reader can be shown in the print dialog's words.
 */
#include "engine/output/page_selection.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include <fmt/format.h>

#include "i18n/unicode_text.hpp"

namespace folionix::engine {

namespace {

// Strips ASCII blanks only: the space and the range from tab to carriage return. The result is a
// view into the caller's text, so it must not outlive it.
std::string_view trim_white(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
        text.remove_suffix(1);
    return text;
}

PageSelectionError not_a_page(std::string_view text) {
    // The page count stays 0 because the message for this kind does not use it.
    return {PageSelectionError::Kind::NotAPage, std::string(text), 0};
}

// A page number from 1 to the page count, as a 0-based index.
std::expected<std::uint64_t, PageSelectionError> page_number(std::string_view typed,
                                                             std::uint64_t page_count) {
    const std::string_view text = trim_white(typed);
    std::string_view digits = text;
    // std::from_chars takes no plus sign, so one is removed first; a second one still fails as not
    // a number.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole token must be digits: "7a" stops at the "a" and is refused. A number too large for
    // 64 bits also ends here, as not a page instead of out of range.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::unexpected(not_a_page(text));
    }
    // Zero has to be refused before the subtraction below, which would wrap around. The number is
    // printed anew for the error, so "007" in a document of 3 pages is reported as "7".
    if (n == 0 || n > page_count) {
        return std::unexpected(
            PageSelectionError{PageSelectionError::Kind::OutOfRange, std::to_string(n), page_count});
    }
    return n - 1;
}

// The first characters of an over-long text, cut on a character boundary.
std::string first_characters(std::string_view text, std::size_t count) {
    // A UTF-8 character takes at most four bytes, so this slice holds enough for the count. A
    // character cut at its end lies beyond the count and is dropped by the resize.
    std::u32string chars = i18n::decode_utf8(text.substr(0, count * 4));
    if (chars.size() > count) chars.resize(count);
    return i18n::encode_utf8(chars);
}

}  // namespace


std::string PageSelectionError::to_string() const {
    switch (kind) {
        case Kind::NoPages:
            return "there are no pages to print";
        case Kind::OutOfRange:
            return fmt::format("page {} is out of range (1\u2013{})", page, page_count);
        case Kind::NotAPage:
            return fmt::format("{} is not a page number or label", page);
        case Kind::TooMany:
            return "the selection takes too many pages";
    }
    return {};
}

std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count) {
    auto pages = print::parse_page_selection(page_count, text, {}, print::PageSubset::All, false);
    if (pages)
        return std::move(*pages);
    using Kind = print::PrintError::Kind;
    const print::PrintError& error = pages.error();
    switch (error.kind()) {
        case Kind::PageOutOfRange:
            return std::unexpected(PageSelectionError{PageSelectionError::Kind::OutOfRange,
                                                      std::to_string(error.number()), page_count});
        case Kind::NotAPage:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::NotAPage, error.text(), page_count});
        case Kind::TooManyPages:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::TooMany, {}, page_count});
        // Every other failure of the print module is reported as an empty selection.
        default:
            return std::unexpected(
                PageSelectionError{PageSelectionError::Kind::NoPages, {}, page_count});
    }
}

std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_typed_pages(
    std::string_view text, std::uint64_t page_count) {
    // Checked before any parsing, and the error quotes only the first 80 characters so that the
    // message stays short.
    if (text.size() > kMaxSelectionTextBytes) {
        return std::unexpected(not_a_page(first_characters(text, 80)));
    }
    std::set<std::uint64_t> pages;
    // Blank text has to leave before the loop, which treats an empty item as an error: "1," fails
    // on the nothing after its comma.
    if (trim_white(text).empty()) return std::vector<std::uint64_t>{};
    std::uint64_t budget = kSelectionPageBudget;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = std::min(text.find_first_of(",;", start), text.size());
        const std::string_view item = trim_white(text.substr(start, stop - start));
        const std::size_t dash = item.find('-');
        // Without a dash the position is npos and the whole item is taken. Only the first dash
        // splits, so "1-2-3" fails on "2-3", and "3-" or "-3" on its empty half.
        auto first = page_number(item.substr(0, dash), page_count);
        if (!first) return std::unexpected(first.error());
        auto last = first;
        if (dash != std::string_view::npos) {
            last = page_number(item.substr(dash + 1), page_count);
            if (!last) return std::unexpected(last.error());
        }
        const auto [low, high] = std::minmax(*first, *last);
        // Charged per item, before the set removes repeats: "1-3,3-5" uses 6 of the budget but
        // yields 5 pages.
        const std::uint64_t size = high - low + 1;
        // Comparing before subtracting keeps the unsigned budget from wrapping, and a huge range
        // is refused before its pages are inserted.
        if (size > budget) return std::unexpected(not_a_page(item));
        budget -= size;
        // page_number returns at most one less than a 64-bit number, so p can step past high and
        // the loop ends.
        for (std::uint64_t p = low; p <= high; ++p) pages.insert(p);
        if (stop >= text.size()) break;
        start = stop + 1;
    }
    return std::vector<std::uint64_t>(pages.begin(), pages.end());
}

print::PrintError as_print_error(const PageSelectionError& error) {
    using Kind = PageSelectionError::Kind;
    switch (error.kind) {
        case Kind::OutOfRange: {
            std::uint64_t number = 0;
            // The error keeps its number as text, so it is read back here; text that is not a
            // number leaves 0.
            std::from_chars(error.page.data(), error.page.data() + error.page.size(), number);
            return print::PrintError::page_out_of_range(number, error.page_count);
        }
        case Kind::NotAPage:
            return print::PrintError::not_a_page(error.page);
        case Kind::TooMany:
            return print::PrintError::too_many_pages();
        case Kind::NoPages:
            break;
    }
    return print::PrintError::no_pages();
}

}  // namespace folionix::engine
