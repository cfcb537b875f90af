/*
 * Draws up to six header and footer texts on the chosen pages as one removable mark per page.
 * add_header_footer checks the whole request, optionally removes earlier marks of the same kind,
 * and then builds one content stream for each listed page. Each text passes through
 * expand_header_tokens, which replaces the parts between "<<" and ">>" with page numbers, dates or
 * Bates numbers, and is then split into lines and placed. Bates numbering uses one counter for the
 * whole call: bates_start finds where it begins, and each listed page adds one.
 */
#include "edit/header_footer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/white_space.hpp"
#include "edit/mark_removal.hpp"
#include "edit/mark_resources.hpp"
#include "edit/number_text.hpp"
#include "edit/page_mark.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

constexpr std::string_view kBatesToken = "Bates Number";
// Page numbers are handed to the token code as 32-bit values, so the range check must hold them to
// this limit before the cast.
constexpr std::uint64_t kMaxPageNumber = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMaxBates = std::numeric_limits<std::uint64_t>::max();
constexpr double kMaxFontSize = 200;
constexpr std::uint64_t kDefaultBatesDigits = 6;
constexpr std::uint64_t kMaxBatesDigits = 15;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// An optional "+" and decimal digits; none for anything else, an empty field or an overflow.
std::optional<std::uint64_t> read_unsigned_field(std::string_view field) {
    if (field.starts_with('+'))
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the value cannot wrap. For the last digit 5 the value so
        // far may be at most 1844674407370955161, which gives exactly the 64-bit maximum; with
        // digit 6 the same value is refused.
        if (value > (kMaxBates - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The fields after "Bates Number", split at "#": [0] is what precedes the first "#".
std::vector<std::string_view> bates_fields(std::string_view token) {
    // "Bates Number#6#100#AB#-X" gives an empty field, then "6", "100", "AB" and "-X": digits,
    // start, prefix and suffix sit at 1 to 4. There is always at least one field, even without a
    // "#".
    std::vector<std::string_view> fields;
    std::string_view rest = token.substr(kBatesToken.size());
    while (true) {
        const std::size_t hash = rest.find('#');
        fields.push_back(rest.substr(0, hash));
        if (hash == std::string_view::npos)
            break;
        rest.remove_prefix(hash + 1);
    }
    return fields;
}

// Two is a minimum width: 7 becomes "07", while a longer number is not cut.
std::string two_digits(std::uint64_t n) {
    return fmt::format("{:02}", n);
}

// Turns the text between the brackets into its value. Apart from Bates tokens, which are
// recognised by how they begin, a token must match a known form exactly, including case and
// spaces.
std::string expand_token(std::string_view token, std::uint32_t p, std::uint64_t n,
                         std::uint64_t bates, const MarkDate& date) {
    if (token.starts_with(kBatesToken)) {
        const auto fields = bates_fields(token);
        // Trailing fields may be left out, and a missing one reads as empty.
        const auto field = [&](std::size_t i) {
            return i < fields.size() ? fields[i] : std::string_view();
        };
        std::uint64_t digits = read_unsigned_field(field(1)).value_or(kDefaultBatesDigits);
        // A width of 0 becomes 1 and 20 becomes 15. The width pads with zeros and never shortens,
        // so with 6 digits, prefix "AB" and suffix "-X" the number 100 prints as "AB000100-X". The
        // start field is not used here, because the caller has already counted it into the number.
        digits = std::clamp<std::uint64_t>(digits, 1, kMaxBatesDigits);
        return fmt::format("{}{:0{}}{}", field(3), bates, digits, field(4));
    }
    const std::uint64_t m = date.month;
    const std::uint64_t d = date.day;
    const std::int64_t y = date.year;
    // The remainder of a negative year is negative in C++, so 100 is added before the second
    // remainder. 2024 gives 24 and -1 gives 99.
    const std::uint64_t yy = static_cast<std::uint64_t>(((y % 100) + 100) % 100);
    if (token == "1")
        return fmt::format("{}", p);
    if (token == "n")
        return fmt::format("{}", n);
    if (token == "1/n")
        return fmt::format("{}/{}", p, n);
    if (token == "1 of n")
        return fmt::format("{} of {}", p, n);
    if (token == "Page 1")
        return fmt::format("Page {}", p);
    if (token == "Page 1 of n")
        return fmt::format("Page {} of {}", p, n);
    if (token == "m/d")
        return fmt::format("{}/{}", m, d);
    if (token == "m/d/yy")
        return fmt::format("{}/{}/{}", m, d, two_digits(yy));
    if (token == "d/m/yy")
        return fmt::format("{}/{}/{}", d, m, two_digits(yy));
    if (token == "m/d/yyyy")
        return fmt::format("{}/{}/{}", m, d, y);
    if (token == "d/m/yyyy")
        return fmt::format("{}/{}/{}", d, m, y);
    if (token == "mm/dd/yy")
        return fmt::format("{}/{}/{}", two_digits(m), two_digits(d), two_digits(yy));
    if (token == "mm/dd/yyyy")
        return fmt::format("{}/{}/{}", two_digits(m), two_digits(d), y);
    if (token == "dd/mm/yyyy")
        return fmt::format("{}/{}/{}", two_digits(d), two_digits(m), y);
    if (token == "yyyy-mm-dd")
        return fmt::format("{}-{}-{}", y, two_digits(m), two_digits(d));
    if (token == "mmmm d, yyyy") {
        // The clamp keeps the index inside the twelve names: month 0 reads as January and 13 as
        // December. The numeric forms print the month as given.
        const std::size_t month_index = std::clamp<std::uint64_t>(m, 1, 12) - 1;
        return fmt::format("{} {}, {}", kMonthNames[month_index], d, y);
    }
    // An unknown token goes back with its brackets, so the user's text appears as typed.
    return fmt::format("<<{}>>", token);
}

bool is_blank(std::string_view text) {
    return base::trim_white_space(text).empty();
}

}  // namespace

// Looks through the texts in slot order before tokens are expanded. That is enough because
// expansion adds plain ASCII or pieces of the text itself.
std::optional<char32_t> HeaderFooter::first_unencodable_char() const {
    for (const std::string& text : texts) {
        if (const auto c = first_undrawable_in_lines(text))
            return c;
    }
    return std::nullopt;
}

// The first text with a closed Bates token sets the start for the whole call; start fields in
// later texts have no effect, though their digits, prefix and suffix still do. A missing or
// unreadable start counts as 1. No value at all means that no Bates token was found.
std::optional<std::uint64_t> bates_start(const std::array<std::string, 6>& texts) {
    for (const std::string& text : texts) {
        const std::size_t open = text.find("<<Bates Number");
        if (open == std::string::npos)
            continue;
        const std::size_t close = text.find(">>", open + 2);
        if (close == std::string::npos)
            continue;
        const auto fields = bates_fields(std::string_view(text).substr(open + 2, close - open - 2));
        return fields.size() > 2 ? read_unsigned_field(fields[2]).value_or(1) : 1;
    }
    return std::nullopt;
}

Error error_header_numbers_too_large() {
    return Error::message("the header page numbers are too large");
}

Error error_bates_numbers_too_large() {
    return Error::message("the Bates numbers are too large");
}

// Copies plain text through and replaces each token, working left to right. Replacements go
// straight to the output and are not searched for tokens again.
std::string expand_header_tokens(std::string_view text, std::uint32_t page_number,
                                 std::uint64_t page_count, std::uint64_t bates,
                                 const MarkDate& date) {
    std::string out;
    while (true) {
        const std::size_t open = text.find("<<");
        if (open == std::string_view::npos)
            break;
        out += text.substr(0, open);
        const std::size_t close = text.find(">>", open + 2);
        // An opening without a closing is kept as literal text: on page 3, "Page <<1>> of <<n"
        // gives "Page 3 of <<n".
        if (close == std::string_view::npos) {
            text.remove_prefix(open);
            break;
        }
        out += expand_token(text.substr(open + 2, close - open - 2), page_number, page_count, bates,
                            date);
        text.remove_prefix(close + 2);
    }
    out += text;
    return out;
}

Result<void> add_header_footer(cos::Document& document,
                               const std::vector<std::uint64_t>& page_indices,
                               const HeaderFooter& s, bool replace, const MarkDate& date) {
    // Page ids do not change while marks are added, so one listing serves every page.
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    // All indices are checked before anything is changed, so a bad one late in the list does not
    // leave earlier pages marked.
    for (const std::uint64_t index : page_indices) {
        if (index >= pages.size())
            return std::unexpected(Error::page_missing(index));
    }
    if (std::all_of(s.texts.begin(), s.texts.end(), is_blank)) {
        return std::unexpected(Error::message("type the header or footer text first"));
    }
    if (const auto c = s.first_unencodable_char()) {
        return std::unexpected(error_standard_fonts_cannot_draw(*c));
    }
    const std::array margins{s.margin_top, s.margin_bottom, s.margin_left, s.margin_right};
    // Infinite and NaN margins are refused along with negative ones, as they would end up in the
    // coordinates written to the page.
    const bool bad_margin = std::any_of(margins.begin(), margins.end(),
                                        [](double m) { return !std::isfinite(m) || m < 0; });
    if (!std::isfinite(s.font_size) || !(s.font_size > 0) || s.font_size > kMaxFontSize ||
        bad_margin) {
        return std::unexpected(Error::message("invalid font size or margins"));
    }
    const std::uint64_t count = page_indices.size();
    // The last page gets the start number plus count - 1. For 3 pages the highest start accepted
    // is 4294967293. Subtracting from the limit, instead of adding to the start, avoids an
    // overflow in the test itself.
    if (count > 0 && s.start_number > kMaxPageNumber - (count - 1)) {
        return std::unexpected(Error::message(fmt::format(
            "the header start number {} leaves no room for {} pages (page numbers stop at {})",
            s.start_number, count, kMaxPageNumber)));
    }
    // Without a Bates token the start is 1, so the range check and the loop work the same way in
    // both cases.
    const std::uint64_t bates = bates_start(s.texts).value_or(1);
    if (count > 0 && bates > kMaxBates - (count - 1)) {
        return std::unexpected(Error::message(fmt::format(
            "the Bates start number {} leaves no room for {} pages (Bates numbers stop at {})",
            bates, count, kMaxBates)));
    }
    // Old marks go only after the request has passed the checks above, so a refused request leaves
    // the existing header and footer in place.
    if (replace) {
        auto removed = remove_page_marks(document, page_indices, PageMarkKind::HeaderFooter);
        if (!removed)
            return std::unexpected(removed.error());
    }

    const double size = s.font_size;
    const std::string colour = fill_colour_op(s.colour[0], s.colour[1], s.colour[2]);
    // Numbers follow the order of the list, not the place of a page in the document. With indices
    // 4 and 2 and a start of 10, index 4 shows 10 and index 2 shows 11.
    for (std::size_t position = 0; position < page_indices.size(); ++position) {
        const pages::Page& page = pages[page_indices[position]];
        // The checks above leave room for every page; these keep a number from wrapping.
        if (s.start_number + position > kMaxPageNumber)
            return std::unexpected(error_header_numbers_too_large());
        if (position > kMaxBates - bates)
            return std::unexpected(error_bates_numbers_too_large());
        const auto page_number = static_cast<std::uint32_t>(s.start_number + position);
        const std::uint64_t page_bates = bates + position;
        // Size and positions are those of the page as displayed; the display matrix given to the
        // prologue below relates them to the page's own coordinates.
        const auto display_size = pages::page_display_size(page.dict, document);
        const double width = display_size.width;
        const double height = display_size.height;

        auto resources = ensure_mark_resources(document, page, std::nullopt, std::nullopt);
        if (!resources)
            return std::unexpected(resources.error());
        // One text object holds every line of all six slots, so font and colour are set once. The
        // font's name is taken from the resources prepared for this page.
        std::string body = fmt::format("BT\n/{} {} Tf\n{}\n", resources->font("FXHelv"),
                                       format_number(size), colour);
        // Underlines are rectangles, and PDF does not allow path operators inside a text object.
        // They are collected here and written after ET.
        std::string underlines;
        for (std::size_t slot = 0; slot < s.texts.size(); ++slot) {
            if (is_blank(s.texts[slot]))
                continue;
            // Slots 0 to 2 are the header and 3 to 5 the footer, each in the order left, centre,
            // right. Slot 4 is therefore the centre of the footer.
            const bool header = slot < 3;
            const std::size_t column = slot % 3;
            // The total shown by "n" tokens is the page count of the whole document, not of the
            // selection. Splitting comes after expansion, so widths are measured on the final
            // text.
            const std::vector<std::string> lines = split_mark_lines(
                expand_header_tokens(s.texts[slot], page_number, pages.size(), page_bates, date));
            const double n = static_cast<double>(lines.size());
            for (std::size_t j = 0; j < lines.size(); ++j) {
                const double w = fonts::helvetica_text_width(lines[j], size);
                const double x = column == 0   ? s.margin_left
                                 : column == 1 ? (width - w) * 0.5
                                               : width - s.margin_right - w;
                const double line = static_cast<double>(j);
                // Header lines run down from the top margin and footer lines are stacked up from
                // the bottom one, so the last footer line sits on the margin. At size 10 on a page
                // 792 high with margins of 36, two header lines have baselines at 748 and 736, and
                // two footer lines at 48 and 36.
                const double y = header ? height - s.margin_top - 0.8 * size - line * 1.2 * size
                                        : (n - 1 - line) * 1.2 * size + s.margin_bottom;
                body += text_line_ops(x, y, lines[j]);
                if (s.underline) {
                    // At size 10 the rectangle starts 1.5 below the baseline and is 0.6 thick. The
                    // minimum of 0.4 takes over at small sizes, so the line does not become too
                    // thin to see.
                    underlines += fmt::format("{} {} {} {} re f\n", format_number(x),
                                              format_number(y - 0.15 * size), format_number(w),
                                              format_number(std::max(0.06 * size, 0.4)));
                }
            }
        }
        body += "ET\n";
        if (!underlines.empty())
            body += colour + "\n" + underlines;

        // The prologue must come first and the trailer last. The kind given here is the same one
        // the replace step above asks to have removed.
        std::string content = page_mark_prologue(PageMarkKind::HeaderFooter, "Header",
                                                 pages::page_display_matrix(page.dict, document));
        content += body;
        content += kPageMarkTrailer;
        auto appended =
            append_page_mark_stream(document, page.id, "HeaderFooter", std::move(content), false);
        // A failure ends the loop at once; pages handled before it keep the marks they were given.
        if (!appended)
            return appended;
    }
    return {};
}

}  // namespace folionix::edit
