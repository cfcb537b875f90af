#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The combine grid's cards as the drop rules see them: which cards share a tinted group, where
// a dragged file lands and what the drag label counts.
namespace folionix::ui::combine {

struct CardPlace {
    std::size_t entry = 0;         // index in the list
    bool page_card = false;        // one taken page of an expanded file
    std::uint64_t position = 0;    // page cards: among the entry's taken pages
    std::uint64_t page_total = 0;  // page cards: how many pages the entry takes
};

// The runs [first, last] of neighbouring page cards of one entry among the cards `begin` to
// `end` (one grid row), each drawn on one tinted background.
std::vector<std::pair<std::size_t, std::size_t>> page_card_runs(std::span<const CardPlace> cards,
                                                                std::size_t begin, std::size_t end);

// The list index a dragged file goes before when dropped at card index `insertion`: a place
// among an expanded file's pages counts as before that file (its first half) or after it.
std::size_t file_drop_target(std::span<const CardPlace> cards, std::uint64_t insertion,
                             std::size_t entry_count);

// "1 page" or "{n} pages", "1 file" or "{n} files": what a drag carries.
std::string dragged_pages_label(bool dragged_selected, std::size_t selected_pages);
std::string dragged_files_label(bool dragged_selected, std::size_t selected_files);

}  // namespace folionix::ui::combine
