/*
 * Checks a list of label ranges and writes it to the catalog as a number tree with a single node.
 * write_page_labels validates the ranges one by one, sorts them, and lets check_label_ranges prove
 * that each numbered page's label fits, without building the labels. Label objects are added after
 * these checks, then the tree that refers to them, and the catalog is pointed at the tree last. An
 * empty list removes the existing labels instead.
 */
#include "organize/page_label_writer.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

// Page numbers are held to 32 bits, the same bound the reader sets for first numbers.
constexpr std::uint64_t kMaxNumber = std::numeric_limits<std::uint32_t>::max();

std::optional<std::string_view> style_name(LabelStyle style) {
    switch (style) {
        case LabelStyle::Decimal:
            return "D";
        case LabelStyle::UpperRoman:
            return "R";
        case LabelStyle::LowerRoman:
            return "r";
        case LabelStyle::UpperLetters:
            return "A";
        case LabelStyle::LowerLetters:
            return "a";
        case LabelStyle::PrefixOnly:
            return std::nullopt;
    }
    return std::nullopt;
}

// Zero counts as one digit, since the loop is skipped and the count starts at 1.
std::uint64_t decimal_digits(std::uint64_t n) {
    std::uint64_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Letters of the roman numeral of a digit 0 to 9 in one place (i, ii, iii, iv, v, ...).
constexpr std::array<std::uint64_t, 10> kRomanDigitLength = {0, 1, 2, 3, 2, 1, 2, 3, 4, 2};

// Thousands are written as repeated m, so their count adds directly: 1888 takes 1 + 4 + 4 + 4 = 13
// letters.
std::uint64_t roman_length(std::uint64_t n) {
    return n / 1000 + kRomanDigitLength[n / 100 % 10] + kRomanDigitLength[n / 10 % 10] +
           kRomanDigitLength[n % 10];
}

// The widest numeral of [low, high] inside one thousand: at most 1000 numbers to look at.
std::uint64_t widest_in_thousand(std::uint64_t low, std::uint64_t high) {
    std::uint64_t widest = 0;
    // The end is tested inside the loop so that high itself is measured; low must not exceed high,
    // or the loop would run past it.
    for (std::uint64_t n = low;; ++n) {
        widest = std::max(widest, roman_length(n));
        if (n == high)
            break;
    }
    return widest;
}

}  // namespace

std::uint64_t widest_roman_length(std::uint64_t low, std::uint64_t high) {
    if (low > high)
        return 0;
    // Each thousand adds one m, and a whole thousand peaks at n888 with n + 12 letters, so only
    // the top thousand of the span and the one below it can hold the widest numeral.
    const std::uint64_t top = high / 1000 * 1000;
    // For 1 to 2000 the top thousand holds just 2000 with 2 letters, while the one below holds
    // 1888 with 13, so looking at the top alone would miss the widest.
    std::uint64_t widest = widest_in_thousand(std::max(low, top), high);
    if (low < top) {
        const std::uint64_t below = top - 1000;
        widest = std::max(widest, widest_in_thousand(std::max(low, below), top - 1));
    }
    return widest;
}

// Compares neighbours alone, so equal starts are found reliably only in a list sorted by start.
bool has_repeated_start(const std::vector<PageLabelRange>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
               return a.start == b.start;
           }) != sorted.end();
}

// Expects ranges sorted by start. It looks at the widest number of each range rather than at every
// page, so its cost hardly depends on the page count.
Result<void> check_label_ranges(const std::vector<PageLabelRange>& sorted,
                                std::uint64_t page_count) {
    if (sorted.empty() || page_count == 0)
        return {};
    const std::uint64_t last = page_count - 1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const PageLabelRange& range = sorted[i];
        // Ranges beyond the last page show no number, and prefix-only ranges write none, so
        // neither can fail here.
        if (range.start < 0 || static_cast<std::uint64_t>(range.start) > last ||
            range.style == LabelStyle::PrefixOnly)
            continue;
        const std::uint64_t start = static_cast<std::uint64_t>(range.start);
        std::uint64_t last_page = last;
        // The next start is greater than this one and so at least 1, which keeps the subtraction
        // from wrapping.
        if (i + 1 < sorted.size() && sorted[i + 1].start > range.start)
            last_page = std::min(last, static_cast<std::uint64_t>(sorted[i + 1].start) - 1);
        // The number on the range's last page: a range starting at page 0 with first number 3,
        // followed by one at page 5, ends on page 4 with number 7. An overflowing sum is held at
        // the maximum so that the check at the end refuses it.
        std::uint64_t last_number = 0;
        if (__builtin_add_overflow(std::uint64_t{range.first}, last_page - start, &last_number))
            last_number = std::numeric_limits<std::uint64_t>::max();
        if (range.prefix.size() > kMaxLabelBytes)
            return std::unexpected(page_label_error("a prefix exceeds 1024 UTF-8 bytes"));

        // Widths are measured up to the 32-bit bound, so a range that breaks both rules is
        // reported for its width first.
        const std::uint64_t capped = std::min(last_number, kMaxNumber);
        std::uint64_t widest = 0;
        switch (range.style) {
            case LabelStyle::Decimal:
                widest = decimal_digits(capped);
                break;
            case LabelStyle::UpperLetters:
            case LabelStyle::LowerLetters:
                // Letter labels repeat one letter, growing by one every 26 numbers: 26 is z, 27 is
                // aa, and (27 - 1) / 26 + 1 = 2.
                widest = (capped == 0 ? 0 : capped - 1) / 26 + 1;
                break;
            case LabelStyle::UpperRoman:
            case LabelStyle::LowerRoman:
                // The whole span is searched because a larger roman number can be shorter, as 9 is
                // after 8.
                widest = widest_roman_length(range.first, capped);
                break;
            case LabelStyle::PrefixOnly:
                break;
        }
        if (range.prefix.size() + widest > kMaxLabelBytes)
            return std::unexpected(page_label_error("a label exceeds 1024 UTF-8 bytes"));
        if (last_number > kMaxNumber)
            return std::unexpected(page_label_error("a page number overflows"));
    }
    return {};
}

Result<void> write_page_labels(cos::Document& document, const std::vector<PageLabelRange>& ranges,
                               KnownPageIds known) {
    // Called for its failure alone: a document without a usable page tree is refused before
    // anything changes.
    FOLIONIX_TRY(page_tree_root(document));
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();

    if (ranges.empty()) {
        cos::Object catalog = document.get_object(catalog_id.number)->clone();
        cos::Dictionary* dict = dictionary_of(catalog);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(catalog_id));
        remove_every_entry(*dict, "PageLabels");  // a repeated entry must not resurface
        set_object(document, catalog_id.number, catalog_id.generation, std::move(catalog));
        return {};
    }

    // Every check comes before the first object is added.
    if (ranges.size() >= kLabelEntryBudget)
        return std::unexpected(page_label_error("the number tree has too many entries"));
    // Applies to every range, including those past the last page, which check_label_ranges skips.
    // The prefix check must precede the subtraction below it, which would otherwise wrap.
    for (const PageLabelRange& range : ranges) {
        if (range.first == 0 || range.start < 0)
            return std::unexpected(page_label_error(
                "range starts and first numbers must be valid positive PDF integers"));
        if (range.prefix.size() > kMaxLabelBytes)
            return std::unexpected(page_label_error("a prefix exceeds 1024 UTF-8 bytes"));
        FOLIONIX_TRY(label_number_text(range.style, range.first,
                                       kMaxLabelBytes - range.prefix.size()));
    }
    // The caller's order is free; the copy is sorted because the checks below and the number tree
    // itself need ascending starts.
    std::vector<PageLabelRange> sorted = ranges;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    if (has_repeated_start(sorted))
        return std::unexpected(page_label_error("range start pages must be unique"));
    const std::uint64_t pages = FOLIONIX_TRY(page_count(document, known));
    FOLIONIX_TRY_VOID(check_label_ranges(sorted, pages));
    // The catalog is checked here too, so that a failure leaves no stray label objects behind.
    if (!dictionary_of(*document.get_object(catalog_id.number)))
        return std::unexpected(cos::Error::not_dictionary(catalog_id));

    // Keys and label references alternate, as a number tree's Nums array requires, hence two
    // elements for each range.
    cos::Array nums;
    nums.reserve(sorted.size() * 2);
    for (const PageLabelRange& range : sorted) {
        cos::Dictionary label;
        // A prefix-only range gets no S entry, which the reader turns back into the same style.
        if (const auto name = style_name(range.style))
            label.set("S", cos::Object::name(*name));
        if (!range.prefix.empty())
            label.set("P", cos::text_string(range.prefix));
        // A missing St is read as 1, so the default is left out.
        if (range.first != 1)
            label.set("St", std::int64_t{range.first});
        nums.emplace_back(range.start);
        nums.emplace_back(cos::ObjectId{add_dictionary_object(document, std::move(label)), 0});
    }
    const std::uint32_t tree =
        add_dictionary_object(document, cos::Dictionary{{"Nums", std::move(nums)}});
    // The catalog is changed last, when the tree and all the labels it leads to exist.
    return set_page_labels_reference(document, catalog_id.number, catalog_id.generation, tree);
}

}  // namespace folionix::organize
