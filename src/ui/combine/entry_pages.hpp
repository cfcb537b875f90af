#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/matching_rules.hpp"
#include "ui/combine/list_selection.hpp"

// Which pages a combine entry's page-range text selects. The combine views ask for every entry on
// every frame, so the compact answer and a card's page lists are cached until the text (or, for
// cards, the page count) changes; a refresh of the entry empties the compact cache.
namespace folionix::ui::page_range {

// The selected page indices (0-based, in selection order, repeats kept), or the parser's display
// text. A blank text selects every page.
std::expected<std::vector<std::uint64_t>, std::string> parse_selection(
    const combine::CombineEntry& entry);
// The same for a page-range text over a file of `page_count` pages.
std::expected<std::vector<std::uint64_t>, std::string> parse_selection(std::string_view text,
                                                                       std::uint64_t page_count);

// (pages selected, first page) or the message, answered from the entry's cache while its text
// is unchanged byte for byte.
combine::CachedSelection cached_selection(combine::CombineEntry& entry);

}  // namespace folionix::ui::page_range

namespace folionix::ui::combine {

using SharedPageList = std::shared_ptr<const std::vector<std::uint64_t>>;

struct CardPages {
    std::string text;
    std::uint64_t page_count = 0;
    SharedPageList pages;   // selection order
    SharedPageList sorted;  // ascending, repeats kept
};

using CardPageCache = std::unordered_map<std::uint64_t, CardPages>;

// More pages than this on one card are not laid out page by page.
inline constexpr std::size_t kMaxCardPages = settings::kMaxExpandablePages;

// The card's pages of a readable entry without a problem; none for any other entry, a text that
// does not parse, or a selection of 0 or more than 2000 pages (kept cached all the same).
std::optional<CardPages> card_pages(CardPageCache& cache, const CombineEntry& entry);

// What checking the entry's PDF found (its security, warnings and pages).
struct InputCheck {
    std::vector<std::string> warnings;  // the protection note first, then the inspection's
    std::optional<std::string> problem;
    PageSizes page_sizes;
    std::uint64_t page_count = 0;
    LockState status = LockState::Open;
};

// Takes the new facts of the file, a fresh revision and the password used; the typed range, the
// ids and the entry's origin note stay.
void update_entry(CombineEntry& entry, InputCheck check, std::optional<std::string> password);

}  // namespace folionix::ui::combine
