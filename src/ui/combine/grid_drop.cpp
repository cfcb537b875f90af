/*
 * Pure calculations for the combine grid, with no drawing and no stored state. The first two
 * functions read the flat card list: one finds the page cards that share a background, the other
 * turns a card index into a list index. The label functions only turn a drag's count into
 * translated text.
 */
#include "ui/combine/grid_drop.hpp"

#include <algorithm>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"

namespace folionix::ui::combine {

std::vector<std::pair<std::size_t, std::size_t>> page_card_runs(std::span<const CardPlace> cards,
                                                                std::size_t begin,
                                                                std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    end = std::min(end, cards.size());
    for (std::size_t i = begin; i < end; ++i) {
        if (!cards[i].page_card)
            continue;
        // A run grows only if it ends on the card just before this one and both belong to one
        // entry, so two expanded files side by side get separate runs.
        if (!runs.empty() && runs.back().second + 1 == i && cards[i - 1].page_card &&
            cards[i - 1].entry == cards[i].entry)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    return runs;
}

std::size_t file_drop_target(std::span<const CardPlace> cards, std::uint64_t insertion,
                             std::size_t entry_count) {
    if (insertion >= cards.size())
        return entry_count;
    const CardPlace& card = cards[insertion];
    // With 5 pages, positions 0 to 2 land before the file and 3 and 4 after it, as 2 * 3 >= 5. The
    // check for position > 0 keeps the first page "before" even if page_total is 0.
    if (card.page_card && card.position > 0 && 2 * card.position >= card.page_total)
        return card.entry + 1;
    return card.entry;
}

// The count takes the language's own plural form ("5 страниц", not one form for every count).
std::string dragged_pages_label(bool dragged_selected, std::size_t selected_pages) {
    // Dragging an unselected page carries that page alone, however many others are selected.
    const std::size_t n = dragged_selected && selected_pages > 1 ? selected_pages : 1;
    return i18n::tr_plural(i18n::current_language(), n, "{n} page", "{n} pages");
}

std::string dragged_files_label(bool dragged_selected, std::size_t selected_files) {
    const std::size_t n = dragged_selected && selected_files != 1 ? selected_files : 1;
    return i18n::tr_plural(i18n::current_language(), n, "{n} file", "{n} files");
}

}  // namespace folionix::ui::combine
