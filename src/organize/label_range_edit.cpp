/*
 * Works on page labels as a list of ranges, each giving a start page, a style, a prefix and a
 * first number. Two lookups find the range covering a page and the number the page has in it. The
 * edit uses them to replace the labels of a run of pages: it keeps the ranges before the run, adds
 * one for the run, restarts the old numbering after it, and drops ranges that change nothing
 * before writing.
 */
#include "organize/label_range_edit.hpp"

#include <limits>

#include "base/try.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_writer.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

constexpr std::uint64_t kMaxLabelNumber = std::numeric_limits<std::uint32_t>::max();
// Bounds the distance so that adding it to a 32-bit first number cannot wrap in 64 bits.
constexpr std::uint64_t kMaxDistance = std::uint64_t{1} << 32;

// Whether `next` only carries on the numbering of `kept`.
bool continues(const PageLabelRange& kept, const PageLabelRange& next) {
    if (next.style != kept.style || next.prefix != kept.prefix || next.start < kept.start)
        return false;
    const auto distance =
        static_cast<std::uint64_t>(next.start) - static_cast<std::uint64_t>(kept.start);
    if (distance >= kMaxDistance)
        return false;
    const std::uint64_t number = std::uint64_t{kept.first} + distance;
    return number <= kMaxLabelNumber && number == next.first;
}

}  // namespace

PageLabelRange label_range_at(const std::vector<PageLabelRange>& sorted, std::uint64_t page) {
    // The last range starting at or before the page wins, which is why the list must be sorted.
    PageLabelRange found = kDefaultLabelRange;
    for (const PageLabelRange& range : sorted) {
        if (range.start >= 0 && static_cast<std::uint64_t>(range.start) <= page)
            found = range;
    }
    return found;
}

Result<std::uint32_t> label_number_at(const PageLabelRange& range, std::uint64_t page) {
    // Such labels show no number, so the range's first number is passed on without counting.
    if (range.style == LabelStyle::PrefixOnly)
        return range.first;
    if (range.start >= 0 && page >= static_cast<std::uint64_t>(range.start)) {
        const std::uint64_t distance = page - static_cast<std::uint64_t>(range.start);
        if (distance < kMaxDistance) {
            // Added in 64 bits, so a number beyond 32 bits is reported and does not wrap to a
            // small one.
            const std::uint64_t number = std::uint64_t{range.first} + distance;
            if (number > kMaxLabelNumber)
                return std::unexpected(page_label_error("a page number overflows"));
            return static_cast<std::uint32_t>(number);
        }
    }
    return std::unexpected(page_label_error("a page number is too large"));
}

std::string label_number_text_or_decimal(LabelStyle style, std::uint32_t number) {
    auto text = label_number_text(style, number, kMaxLabelBytes);
    return text ? std::move(*text) : std::to_string(number);
}

Result<void> set_page_labels(cos::Document& document, std::uint64_t first_page,
                             std::uint64_t last_page, LabelStyle style, std::string_view prefix,
                             std::uint32_t first_number, KnownPageIds known) {
    if (prefix.size() > kMaxLabelBytes)
        return std::unexpected(page_label_error("a prefix exceeds 1024 UTF-8 bytes"));
    const std::uint64_t count = FOLIONIX_TRY(page_count(document, known));
    if (last_page >= count)
        return std::unexpected(Error::page_out_of_range(last_page));
    if (first_page > last_page)
        return std::unexpected(Error::page_out_of_range(first_page));
    std::vector<PageLabelRange> current = FOLIONIX_TRY(read_page_labels(document));
    // Makes sure that a range starts at page 0, so the pages before the first stored range have
    // plain numbers to keep.
    if (current.empty() || current.front().start != 0)
        current.insert(current.begin(), kDefaultLabelRange);

    // For ten pages numbered 1 to 10, giving pages 2 to 4 roman numerals from 1 yields three
    // ranges: decimal from 1 at page 0, roman from 1 at page 2, and decimal from 6 at page 5.
    std::vector<PageLabelRange> wanted;
    for (const PageLabelRange& range : current) {
        if (static_cast<std::uint64_t>(range.start) < first_page)
            wanted.push_back(range);
    }
    // A first number of 0 is raised to 1, the lowest that PDF page labels allow.
    wanted.push_back(PageLabelRange{std::string(prefix), static_cast<std::int64_t>(first_page),
                                    first_number == 0 ? 1 : first_number, style});
    const std::uint64_t following = last_page + 1;
    if (following < count) {
        // The page after the run keeps its label: a range restarts there with its old number.
        const PageLabelRange covering = label_range_at(current, following);
        const std::uint32_t number = FOLIONIX_TRY(label_number_at(covering, following));
        wanted.push_back(PageLabelRange{covering.prefix, static_cast<std::int64_t>(following),
                                        number, covering.style});
        for (const PageLabelRange& range : current) {
            // A range starting exactly at `following` is left out here, because it is the covering
            // range just added.
            if (static_cast<std::uint64_t>(range.start) > following)
                wanted.push_back(range);
        }
    }
    std::vector<PageLabelRange> compact;
    for (PageLabelRange& range : wanted) {
        // The comparison is with the last range kept, so several redundant ranges in a row all
        // fall away.
        if (!compact.empty() && continues(compact.back(), range))
            continue;
        compact.push_back(std::move(range));
    }
    // Plain numbering from 1 is what a document without labels has, so it is written as an empty
    // list.
    if (compact.size() == 1 && compact.front() == kDefaultLabelRange)
        compact.clear();
    return write_page_labels(document, compact, known);
}

}  // namespace folionix::organize
