#include "edit/text/word_decorations.hpp"

#include <algorithm>

#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/moved_bands.hpp"
#include "edit/text/moved_links.hpp"
#include "edit/text/moved_underlines.hpp"
#include "edit/text/placed_characters.hpp"
#include "edit/text/prepare_page_text.hpp"

namespace folionix::edit {
namespace {

bool overlaps(const Box& a, const Box& b) {
    return std::min(a[2], b[2]) > std::max(a[0], b[0]) && std::min(a[3], b[3]) > std::max(a[1], b[1]);
}

}  // namespace

void carry_word_decorations(cos::Document& edited, std::size_t page_index,
                            const TextBlock& old_block, const std::vector<TextRun>& old_runs,
                            bool underlines) {
    const TextBlock* old_blocks[] = {&old_block};
    std::vector<PlacedCharacter> before = placed_characters(old_blocks, old_runs);
    // Reading the new layout costs as much as the edit: only when something may follow it.
    const CharacterMoves probe{before, {}, {}};
    const bool links = links_over_characters(edited, page_index, probe);
    underlines = underlines && underlines_under_characters(edited, page_index, probe);
    const bool bands = bands_behind_characters(edited, page_index, probe);
    if (!links && !underlines && !bands)
        return;
    cos::Document scratch = edited.clone();
    if (!prepare_page_text(scratch, page_index))
        return;
    const auto runs = collect_text_runs(scratch, page_index);
    if (!runs)
        return;
    // The paragraph as laid out now: whatever blocks stand where it stood (it starts where it
    // started, and a block split off it still touches its old place).
    const std::vector<TextBlock> blocks = group_text_runs(*runs, true);
    std::vector<const TextBlock*> now;
    for (const TextBlock& block : blocks) {
        if (overlaps(block.bounds, old_block.bounds))
            now.push_back(&block);
    }
    CharacterMoves moves = character_moves(std::move(before), placed_characters(now, *runs));
    cos::Document work = edited.clone();
    if ((!links || move_links_with_words(work, page_index, moves)) &&
        (!underlines || move_underlines_with_words(work, page_index, moves)) &&
        (!bands || move_bands_with_words(work, page_index, moves)))
        edited = std::move(work);
}

}  // namespace folionix::edit
