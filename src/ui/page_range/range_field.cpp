#include "ui/page_range/range_field.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/output/page_selection.hpp"
#include "i18n/lookup.hpp"
#include "print/print_error.hpp"
#include "ui/page_range/selection_text.hpp"

namespace folionix::ui::page_range {

namespace {

// The reader's error in the print dialog's words, which the catalogue translates.
print::PrintError print_error(const engine::PageSelectionError& error) {
    using Kind = engine::PageSelectionError::Kind;
    switch (error.kind) {
        case Kind::OutOfRange: {
            std::uint64_t number = 0;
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

void write_from(RangeField& field, std::vector<std::uint64_t> pages) {
    field.text = format_page_selection(pages);
    field.pages = std::move(pages);
    field.error.reset();
}

}  // namespace

void follow_selection(RangeField& field, const std::set<std::uint64_t>& selection) {
    if (std::ranges::equal(field.pages, selection))
        return;
    write_from(field, {selection.begin(), selection.end()});
}

std::optional<std::vector<std::uint64_t>> apply_outcome(RangeField& field, RowOutcome outcome,
                                                        const std::set<std::uint64_t>& selection,
                                                        std::uint64_t page_count) {
    if (outcome.picked) {
        std::vector<std::uint64_t> pages = std::move(*outcome.picked);
        std::ranges::sort(pages);
        write_from(field, pages);
        return pages;
    }
    if (outcome.escape) {
        field.text = format_page_selection({selection.begin(), selection.end()});
        field.error.reset();
        return std::nullopt;
    }
    if (!outcome.committed)
        return std::nullopt;
    auto parsed = parse_page_selection(field.text, page_count);
    if (!parsed) {
        field.error = print_error(parsed.error()).localized([](std::string_view english) {
            return i18n::tr(english);
        });
        return std::nullopt;
    }
    write_from(field, *parsed);
    return std::move(*parsed);
}

}  // namespace folionix::ui::page_range
