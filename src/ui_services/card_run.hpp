#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace folionix::ui::combine {

// One page entry of the combine grid while its cards are rebuilt: the file it comes from, the
// card it was on before and the page.
template <typename File, typename Page>
struct RunEntry {
    File file;
    std::uint64_t previous_card = 0;
    Page page;
};

template <typename File, typename Page>
struct Card {
    std::vector<Page> pages;
    std::uint64_t id = 0;
    File file;
};

// Closes a run of consecutive pages of one file into a card. The card keeps an id its pages had
// before when one is still free, so a card keeps its id across a rebuild as long as one of its
// pages stays in a run of the same file, and two cards never share an id.
template <typename File, typename Page>
void close_card_run(std::vector<RunEntry<File, Page>>& run, std::set<std::uint64_t>& used,
                    const std::function<std::uint64_t()>& new_id,
                    std::vector<Card<File, Page>>& out) {
    if (run.empty()) {
        return;
    }
    std::uint64_t id = run.front().previous_card;
    if (!used.empty()) {
        bool found = false;
        for (const auto& entry : run) {
            if (!used.contains(entry.previous_card)) {
                id = entry.previous_card;
                found = true;
                break;
            }
        }
        if (!found) {
            id = new_id();
        }
    }
    used.insert(id);
    Card<File, Page> card{{}, id, run.front().file};
    for (auto& entry : run) {
        card.pages.push_back(std::move(entry.page));
    }
    out.push_back(std::move(card));
    run.clear();
}

}  // namespace folionix::ui::combine
