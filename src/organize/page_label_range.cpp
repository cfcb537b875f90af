/*
 * Computes the text of page labels from a list of ranges. page_label_texts walks the ranges, works
 * out the pages each covers and asks label_number_text for each number within the bytes the prefix
 * leaves free. A number that cannot be written that way falls back to decimal digits, while a
 * direct caller of label_number_text gets the error instead.
 */
#include "organize/page_label_range.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "cos/page_labels.hpp"

namespace folionix::organize {

namespace {

constexpr const char* kLabelTooLong = "a label exceeds 1024 UTF-8 bytes";

void to_upper_ascii(std::string& text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
}

}  // namespace

Error page_label_error(std::string_view reason) {
    return Error::refused(fmt::format("Page labels could not be processed: {}", reason));
}

Result<std::string> label_number_text(LabelStyle style, std::uint32_t number, std::uint64_t limit) {
    // Stays empty when the roman or letter helper gives no text, which is reported below in the
    // same way as a text over the limit.
    std::optional<std::string> text;
    switch (style) {
        case LabelStyle::Decimal:
            text = std::to_string(number);
            break;
        case LabelStyle::UpperRoman:
        case LabelStyle::LowerRoman:
            text = cos::page_labels::roman_numeral(number, limit);
            break;
        case LabelStyle::UpperLetters:
        case LabelStyle::LowerLetters:
            text = cos::page_labels::letters(number, limit);
            break;
        case LabelStyle::PrefixOnly:
            text = std::string();
            break;
    }
    if (!text || text->size() > limit)
        return std::unexpected(page_label_error(kLabelTooLong));
    // Both cases of a style share one helper, and the upper styles are raised to capitals here.
    if (style == LabelStyle::UpperRoman || style == LabelStyle::UpperLetters)
        to_upper_ascii(*text);
    return std::move(*text);
}

std::vector<std::string> page_label_texts(const std::vector<PageLabelRange>& ranges,
                                          std::size_t page_count) {
    std::vector<std::string> labels(page_count);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const PageLabelRange& range = ranges[i];
        // A range that starts outside the document labels nothing; the check also makes the cast
        // to unsigned below valid.
        if (range.start < 0 || static_cast<std::uint64_t>(range.start) >= page_count)
            continue;
        const std::uint64_t begin = static_cast<std::uint64_t>(range.start);
        std::uint64_t end = page_count;
        // With 10 pages and starts 0 and 4, the first range covers pages 0 to 3 and the second 4
        // to 9.
        if (i + 1 < ranges.size() && ranges[i + 1].start >= 0)
            end = std::min<std::uint64_t>(end, static_cast<std::uint64_t>(ranges[i + 1].start));
        // The inner minimum keeps the subtraction from wrapping when a prefix is longer than the
        // limit; the room is then 0.
        const std::uint64_t room = kMaxLabelBytes - std::min(kMaxLabelBytes, range.prefix.size());
        for (std::uint64_t page = begin; page < end; ++page) {
            std::string& label = labels[page];
            label = range.prefix;
            if (range.style == LabelStyle::PrefixOnly)
                continue;
            // The first number is at most 2^32 - 1 and the offset below 2^32 pages: no wrap.
            const std::uint64_t number = range.first + (page - begin);
            // A number the style cannot write, or one too long, is written in digits.
            if (number <= std::numeric_limits<std::uint32_t>::max()) {
                if (const auto text = label_number_text(range.style,
                                                        static_cast<std::uint32_t>(number), room)) {
                    label += *text;
                    continue;
                }
            }
            label += std::to_string(number);
        }
    }
    return labels;
}

}  // namespace folionix::organize
