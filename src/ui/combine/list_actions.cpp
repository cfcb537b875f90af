/*
 * Applies the user's actions on the combine list to CombineState. apply_list_action takes one
 * action, adjusts it, passes it to the matching helper and then settles what the helper left, so
 * callers needn't keep the selections consistent themselves. Files are addressed by id across
 * changes, and indexes hold only for the id list taken before the action. File selection and page
 * selection exclude each other. Helpers that change the list call record_undo first, and only
 * after finding that there is something to do. Moves by hand set sort_order to 2, while sorting
 * sets 0 for descending or 1 for ascending.
 */
#include "ui/combine/list_actions.hpp"

#include <algorithm>
#include <map>

#include "settings/matching_rules.hpp"
#include "ui/combine/card_grid.hpp"
#include "ui/combine/card_rules.hpp"
#include "ui/combine/in_both.hpp"
#include "ui/combine/list_selection.hpp"
#include "ui/combine/natural_order.hpp"
#include "ui/combine/page_groups.hpp"
#include "ui/combine/selected_pages.hpp"

namespace folionix::ui::combine {

namespace {

// Joins the lambdas into one visitor for std::visit. An action type that no lambda accepts is a
// compile error, so a new kind can't be silently ignored.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

// A snapshot in list order; it goes stale as soon as files are added, removed or moved.
std::vector<std::uint64_t> ids_of(const CombineState& state) {
    std::vector<std::uint64_t> ids;
    for (const CombineEntry& entry : state.files)
        ids.push_back(entry.id);
    return ids;
}

std::optional<std::size_t> index_in(const std::vector<std::uint64_t>& ids,
                                    std::optional<std::uint64_t> id) {
    if (!id)
        return std::nullopt;
    const auto found = std::ranges::find(ids, *id);
    if (found == ids.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin());
}

// Both ends are included and may come in either order. Both must be valid indexes, as neither is
// checked here.
void select_range(CombineState& state, const std::vector<std::uint64_t>& ids, std::size_t a,
                  std::size_t b) {
    for (std::size_t i = std::min(a, b); i <= std::max(a, b); ++i)
        state.selection.insert(ids[i]);
}

void click_file(CombineState& state, const std::vector<std::uint64_t>& ids,
                const action::RowClicked& click) {
    if (click.index >= ids.size())
        return;
    const std::uint64_t id = ids[click.index];
    if (!click.extend) {
        if (!click.toggle) {
            state.selection = {id};
        } else if (!state.selection.erase(id)) {
            // erase returned 0, so the file wasn't selected and the toggle adds it.
            state.selection.insert(id);
        }
        state.anchor = id;
        state.focus = id;
        return;
    }
    // The anchor stays where it was, so further extending clicks pivot on the same row: with the
    // anchor at 2, a click on 5 selects 2 to 5 and the next on 0 selects 0 to 2. If the anchor's
    // file is gone, the range is the clicked row alone.
    const std::size_t start = index_in(ids, state.anchor).value_or(click.index);
    if (!click.toggle)
        state.selection.clear();
    select_range(state, ids, start, click.index);
    state.focus = id;
}

void move_cursor(CombineState& state, const std::vector<std::uint64_t>& ids,
                 const action::MoveFocus& move) {
    if (ids.empty())
        return;
    const RowDirection direction = move.forward ? RowDirection::Down : RowDirection::Up;
    std::size_t position = 0;
    // Without a focused file in the list, moving forward starts at the first file and moving back
    // at the last.
    if (const auto current = index_in(ids, state.focus); !current) {
        position = move.forward ? 0 : ids.size() - 1;
    } else if (move.step >= 2 && state.card_entries.size() > ids.size()) {
        // Unfolded files take several cards: the step runs over the cards, each naming its file.
        const std::vector<std::uint64_t>& cells = state.card_entries;
        // Finds the card to step from: moving forward, the file's last card, and moving back, its
        // first. With card_entries 0, 0, 0, 1 and file 0 focused, forward starts at card 2 and
        // back at card 0, so a step leaves the unfolded file sooner.
        std::optional<std::size_t> cell;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c] != *current)
                continue;
            cell = c;
            if (!move.forward)
                break;
        }
        position = *current;
        if (cell) {
            // The cells hold list indexes, so the result is used as one directly; the branch below
            // steps over ids and has to look the result up. card_entries may describe an earlier
            // list, hence the range check.
            const auto target = row_step(cells, move.step, direction, *cell);
            if (target && *target < ids.size())
                position = *target;
        }
    } else {
        position = index_in(ids, row_step(ids, move.step, direction, *current)).value_or(*current);
    }
    const std::uint64_t id = ids[position];
    if (move.extend) {
        // The selection is rebuilt from the anchor each time, so moving back towards it shrinks
        // the range. The anchor itself isn't changed.
        const std::size_t start = index_in(ids, state.anchor).value_or(position);
        state.selection.clear();
        select_range(state, ids, start, position);
    } else {
        state.selection = {id};
        state.anchor = id;
    }
    state.focus = id;
    state.scroll_to = id;
}

void move_selected(CombineState& state, bool earlier) {
    std::vector<CombineEntry>& files = state.files;
    const auto selected = [&](std::size_t i) { return state.selection.contains(files[i].id); };
    bool movable = false;
    for (std::size_t i = 1; i < files.size(); ++i) {
        // A file can move only if its neighbour on that side is unselected. If none can, as with a
        // block already at the edge, the function returns without an empty undo step.
        movable |= earlier ? (selected(i) && !selected(i - 1)) : (selected(i - 1) && !selected(i));
    }
    if (!movable)
        return;
    state.record_undo();
    // The walk starts at the edge the files move towards, so a block moves by one place and keeps
    // its order. With B and C selected in A B C D, B swaps with A, then C swaps with A, giving B C
    // A D.
    if (earlier) {
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (selected(i) && !selected(i - 1))
                std::swap(files[i], files[i - 1]);
        }
    } else {
        // Runs from the end for the same reason. The list has at least two files here, or nothing
        // would have been movable, so size() - 1 can't wrap around.
        for (std::size_t i = files.size() - 1; i >= 1; --i) {
            if (selected(i - 1) && !selected(i))
                std::swap(files[i], files[i - 1]);
        }
    }
    // The value 2 is neither of the sorted orders, so the next SortBy starts ascending, even on
    // the same column.
    state.sort_order = 2;
}

void remove_selected(CombineState& state) {
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < state.files.size() && !first; ++i) {
        if (state.selection.contains(state.files[i].id))
            first = i;
    }
    if (!first)
        return;
    state.record_undo();
    // The ids are moved out first because the selection is assigned again below. The clear gives
    // the moved-from set a definite empty state.
    const std::set<std::uint64_t> removed = std::move(state.selection);
    state.selection.clear();
    std::erase_if(state.files,
                  [&](const CombineEntry& entry) { return removed.contains(entry.id); });
    if (state.files.empty()) {
        state.anchor.reset();
        state.focus.reset();
        return;
    }
    // Everything before the first removed file stays, so that index now names the next surviving
    // file. Removing indexes 1 and 2 of five selects the former index 3; when the tail was
    // removed, the last file left is taken.
    const std::uint64_t id = state.files[std::min(*first, state.files.size() - 1)].id;
    state.selection = {id};
    state.anchor = id;
    state.focus = id;
}

// Removes one file by id whether or not it is selected. The rest of the selection stays, and no
// neighbour is selected in its place.
void remove_file(CombineState& state, std::uint64_t id) {
    if (!state.find(id))
        return;
    state.record_undo();
    std::erase_if(state.files, [&](const CombineEntry& entry) { return entry.id == id; });
    state.selection.erase(id);
    if (state.anchor == id)
        state.anchor.reset();
    if (state.focus == id)
        state.focus.reset();
}

void preview_focused(CombineState& state, const std::vector<std::uint64_t>& ids) {
    std::optional<std::uint64_t> id;
    std::optional<PageKey> page;
    std::optional<PageKey> focused;
    if (state.focused_card)
        focused = PageKey{state.focused_card->entry_id, state.focused_card->position};
    // Selected files come first, then the focused page if it is selected, then the first selected
    // page whose file is still listed.
    if (!state.selection.empty()) {
        id = first_selected(anchor_selected(state.focus, state.selection), state.focus.value_or(0),
                            ids, state.selection);
    } else if ((page = page_if_selected(focused, state.selected_pages))) {
        id = page->first;
    } else {
        for (const PageKey& key : state.selected_pages) {
            if (state.find(key.first)) {
                page = key;
                id = key.first;
                break;
            }
        }
    }
    if (!entry_previewable(id.has_value(), id.value_or(0), state.files))
        return;
    // A chosen page gives the position. For a file, the focused card's position counts only if
    // that card belongs to the same file; otherwise the preview opens at 0.
    std::uint64_t position = 0;
    if (page)
        position = page->second;
    else if (focused && focused->first == *id)
        position = focused->second;
    state.preview = PreviewState{*id, position, std::nullopt, std::nullopt};
}

void move_file(CombineState& state, const std::vector<std::uint64_t>& ids,
               const action::MoveRow& move) {
    if (move.from >= ids.size() || move.to >= ids.size())
        return;
    const std::uint64_t dragged = ids[move.from];
    // Dragging a selected row takes the whole selection along; dragging an unselected one moves it
    // alone.
    const std::set<std::uint64_t> moved =
        state.selection.contains(dragged) ? state.selection : std::set<std::uint64_t>{dragged};
    if (moved.contains(ids[move.to]))
        return;
    // move_entries takes the gap to insert before, not a row. Dragging row 1 onto row 3 gives gap
    // 4, so it lands after that row; dragging row 3 onto row 1 gives gap 1, before it.
    move_entries(state, moved, move.from < move.to ? move.to + 1 : move.to);
}

void click_page(CombineState& state, const action::PageClicked& click) {
    const PageKey key{click.id, click.position};
    // Must be emptied here: apply_list_action drops the page selection whenever files are still
    // selected at its end.
    state.selection.clear();
    state.focus = click.id;
    if (click.extend && state.page_anchor) {
        const std::vector<PageKey> tiles = page_tiles(state);
        const auto from = std::ranges::find(tiles, *state.page_anchor);
        const auto to = std::ranges::find(tiles, key);
        // If either end has no tile any more, the click falls through and is handled as one
        // without extend.
        if (from != tiles.end() && to != tiles.end()) {
            if (!click.toggle)
                state.selected_pages.clear();
            // The click may lie before or after the anchor. The anchor is left alone on this path,
            // so the next extending click starts from the same page.
            const auto [low, high] = std::minmax(from, to);
            for (auto it = low; it <= high; ++it)
                state.selected_pages.insert(*it);
            return;
        }
    }
    if (!click.toggle) {
        state.selected_pages = {key};
    } else if (!state.selected_pages.erase(key)) {
        state.selected_pages.insert(key);
    }
    state.page_anchor = key;
}

// A row that isn't a page never matches, so it stays among the rows that keep their place.
bool is_listed_key(const Row& row, const std::set<PageKey>& keys) {
    const auto* page = std::get_if<PageRow>(&row);
    return page && keys.contains(PageKey{page->entry_id, page->position});
}

// Regroups the rows and, when that changes the list, makes it one undo step.
void apply_rows(CombineState& state, const std::vector<Row>& rows,
                const std::vector<PageGroup>& groups) {
    const std::vector<PageGroup> regrouped =
        regroup_pages(rows, groups, [&] { return state.take_id(); });
    if (regrouped == groups)
        return;
    state.record_undo();
    apply_page_groups(state, regrouped);
    // Page keys hold positions within an entry, and regrouping can shift those, so old keys could
    // point to other pages.
    state.selected_pages.clear();
    state.page_anchor.reset();
    state.sort_order = 2;
}

void move_pages(CombineState& state, const action::DropPages& move) {
    // The target and position were worked out for a certain revision of the list; after a change
    // they may mean other rows, so the drop is ignored.
    if (move.revision != state.revision)
        return;
    const PageKey dragged{move.id, move.position};
    const std::set<PageKey> moved =
        state.selected_pages.contains(dragged) ? state.selected_pages : std::set<PageKey>{dragged};
    const std::vector<PageGroup> groups = page_groups(state.files);
    const std::vector<Row> rows = flatten_pages(groups);
    const std::size_t target = std::min<std::uint64_t>(move.target, rows.size());
    // The target counts all rows, including those about to be taken out. Moving A in A B C D to
    // target 3 has one moved row before it, so A goes in at 2 among B C D, giving B C A D.
    std::size_t before_target = 0;
    for (std::size_t i = 0; i < target; ++i)
        before_target += is_listed_key(rows[i], moved);
    std::vector<Row> moving;
    std::vector<Row> others;
    for (const Row& row : rows)
        (is_listed_key(row, moved) ? moving : others).push_back(row);
    const std::size_t at = std::min(target - before_target, others.size());
    others.insert(others.begin() + static_cast<std::ptrdiff_t>(at), moving.begin(), moving.end());
    apply_rows(state, others, groups);
}

void remove_pages(CombineState& state, const action::RemovePage& remove) {
    // An action naming a page removes just that one, even if others are selected; without a page
    // the whole page selection goes.
    const std::set<PageKey> keys =
        remove.page ? std::set<PageKey>{*remove.page} : state.selected_pages;
    if (keys.empty())
        return;
    const std::vector<PageGroup> groups = page_groups(state.files);
    std::vector<Row> kept;
    for (const Row& row : flatten_pages(groups)) {
        if (!is_listed_key(row, keys))
            kept.push_back(row);
    }
    apply_rows(state, kept, groups);
}

void open_unlock(CombineState& state, const action::Unlock& open) {
    // The locked files of the selection, in list order. It is a lambda so that it reads the
    // selection at the moment of the call.
    const auto locked_selected = [&] {
        return in_both(ids_of(state), settings::locked_card_ids(grid_card_facts(state.files)),
                       state.selection);
    };
    if (open.index && *open.index < state.files.size()) {
        const std::uint64_t id = state.files[*open.index].id;
        // On a selected card the unlock covers every locked file in the selection. An unselected
        // card first becomes the sole selection, and only its id is passed on.
        if (state.selection.contains(id)) {
            open_unlock_card(state, locked_selected(), open.x, open.y);
            return;
        }
        state.selection = {id};
        state.anchor = id;
        state.focus = id;
        open_unlock_card(state, {id}, open.x, open.y);
        return;
    }
    open_unlock_card(state, locked_selected(), open.x, open.y);
}

// 0 for a file that can't be combined as it stands, 1 with warnings, 2 clean.
int warning_rank(CombineEntry& entry) {
    // cached_selection takes a modifiable entry, which is why this function does too. A string in
    // its result counts as a problem, like entry.problem.
    const CachedSelection selection = page_range::cached_selection(entry);
    if (entry.problem || std::holds_alternative<std::string>(selection))
        return 0;
    return entry.warnings.empty() ? 2 : 1;
}

}  // namespace

// Lists the page keys in the order that an extending page click runs over. click_page looks up
// both ends of its range here.
std::vector<PageKey> page_tiles(const CombineState& state) {
    std::vector<SelectionEntry> list;
    list.reserve(state.files.size());
    for (const CombineEntry& entry : state.files)
        list.push_back({entry.id, entry.pages, entry.page_count});
    const auto parse = [](std::string_view text, std::uint64_t count) {
        return page_range::parse_selection(text, count);
    };
    return selected_pages(list, state.expanded, parse);
}

void sort_files(CombineState& state, std::uint8_t column, std::uint8_t order) {
    // Ranks are worked out before sorting, as the comparison sees only const entries and
    // warning_rank needs modifiable ones.
    std::map<std::uint64_t, int> ranks;
    for (CombineEntry& entry : state.files)
        ranks[entry.id] = warning_rank(entry);
    const auto by_name = [](const CombineEntry& a, const CombineEntry& b) {
        return natural_compare(a.name, b.name);
    };
    const auto key = [&](const CombineEntry& a, const CombineEntry& b) -> std::weak_ordering {
        switch (column) {
            case 1:
                return a.page_count <=> b.page_count;
            case 2:
                return a.size() <=> b.size();
            case 4:
                return ranks[a.id] <=> ranks[b.id];
            case 3: {
                // Both times are dereferenced unchecked; the comparison below handles missing ones
                // before it calls key.
                const auto ta = a.modified->time_since_epoch().count();
                const auto tb = b.modified->time_since_epoch().count();
                return static_cast<std::int64_t>(ta) <=> static_cast<std::int64_t>(tb);
            }
            default:
                return by_name(a, b);
        }
    };
    std::ranges::stable_sort(state.files, [&](const CombineEntry& a, const CombineEntry& b) {
        // Files without a modification time are settled before the direction is applied, so they
        // come last in both ascending and descending order, sorted by name among themselves.
        if (column == 3 && (!a.modified || !b.modified)) {
            if (a.modified || b.modified)
                return a.modified.has_value();
            return by_name(a, b) < 0;
        }
        std::weak_ordering c = key(a, b);
        // Reverses the column's comparison only. In a descending sort by pages, files with equal
        // counts still run in ascending name order.
        if (order == 0)
            c = 0 <=> c;
        if (c != 0)
            return c < 0;
        return by_name(a, b) < 0;
    });
    state.sort_column = column;
    state.sort_order = order;
}

void move_entries(CombineState& state, const std::set<std::uint64_t>& ids, std::uint64_t target) {
    const std::vector<std::uint64_t> order = ids_of(state);
    const std::size_t t = std::min<std::uint64_t>(target, order.size());
    // The target is a gap in the full list, so the moved files before it are subtracted. With A
    // and C moved to 3 in A B C D, two lie before it, so they go in at 1 among B D: B A C D.
    std::size_t before = 0;
    for (std::size_t i = 0; i < t; ++i)
        before += ids.contains(order[i]);
    std::vector<std::uint64_t> moving;
    std::vector<std::uint64_t> others;
    for (const std::uint64_t id : order)
        (ids.contains(id) ? moving : others).push_back(id);
    const std::size_t at = std::min(t - before, others.size());
    others.insert(others.begin() + static_cast<std::ptrdiff_t>(at), moving.begin(), moving.end());
    // A drop that leaves the order as it was returns before the undo step, and the selection stays
    // too.
    if (others == order)
        return;
    state.record_undo();
    std::map<std::uint64_t, std::size_t> place;
    for (std::size_t i = 0; i < others.size(); ++i)
        place[others[i]] = i;
    // Sorts the entries by their new index instead of copying them into a new list. Each id in the
    // list has a place, so the lookups add nothing to the map.
    std::ranges::stable_sort(state.files, [&](const CombineEntry& a, const CombineEntry& b) {
        return place[a.id] < place[b.id];
    });
    // The selection becomes the files that moved, without ids that aren't in the list.
    state.selection.clear();
    for (const std::uint64_t id : moving)
        state.selection.insert(id);
    state.sort_order = 2;
}

void open_unlock_card(CombineState& state, std::vector<std::uint64_t> ids, float x, float y) {
    // With nothing to unlock, a card that is already open stays as it is; otherwise the new card
    // replaces it.
    if (ids.empty())
        return;
    state.unlock = UnlockCard{std::move(ids), {}, std::nullopt, {x, y}, false, false};
}

void apply_list_action(CombineState& state, const ListAction& given) {
    ListAction action = given;
    // With no file selected, Remove applies to the selected pages. The swap comes before
    // page_action is computed, so the action is treated as a page action to the end.
    if (std::holds_alternative<action::Remove>(action) && state.selection.empty() &&
        !state.selected_pages.empty())
        action = action::RemovePage{};
    // Cleared up front because the check at the end acts only if files are selected: toggling off
    // the last selected file would otherwise leave the pages selected.
    if (std::holds_alternative<action::RowClicked>(action) ||
        std::holds_alternative<action::SelectAll>(action) ||
        std::holds_alternative<action::MoveFocus>(action))
        state.selected_pages.clear();
    // Taken before the action runs, so the row indexes it carries refer to this order.
    const std::vector<std::uint64_t> ids = ids_of(state);
    const bool page_action = std::holds_alternative<action::PageClicked>(action) ||
                             std::holds_alternative<action::DropPages>(action) ||
                             std::holds_alternative<action::RemovePage>(action);
    std::visit(Overload{
                   [&](const action::RowClicked& a) { click_file(state, ids, a); },
                   [&](const action::SelectAll&) {
                       state.selection = {ids.begin(), ids.end()};
                   },
                   [&](const action::MoveFocus& a) { move_cursor(state, ids, a); },
                   [&](const action::MoveUp&) { move_selected(state, true); },
                   [&](const action::MoveDown&) { move_selected(state, false); },
                   [&](const action::Remove&) { remove_selected(state); },
                   [&](const action::RemoveFile& a) { remove_file(state, a.id); },
                   [&](const action::PreviewFile& a) {
                       if (state.find(a.id))
                           state.preview = PreviewState{a.id, 0, std::nullopt, std::nullopt};
                   },
                   [&](const action::PreviewFocused&) { preview_focused(state, ids); },
                   [&](const action::PreviewPage& a) {
                       if (state.find(a.id))
                           state.preview = PreviewState{a.id, a.position, std::nullopt, std::nullopt};
                   },
                   [&](const action::SetExpanded& a) {
                       if (a.expanded) {
                           // A request to unfold a card that can't expand is ignored, while
                           // folding below needs no such check.
                           if (settings::card_can_expand(grid_card_facts(state.files), a.id))
                               state.expanded.insert(a.id);
                       } else {
                           state.expanded.erase(a.id);
                           state.scroll_to = a.id;
                       }
                   },
                   [&](const action::SetAllExpanded& a) {
                       if (a.expanded) {
                           state.expanded =
                               settings::expandable_card_ids(grid_card_facts(state.files));
                       } else {
                           state.expanded.clear();
                           state.scroll_to = state.focus;
                       }
                   },
                   [&](const action::PageClicked& a) { click_page(state, a); },
                   [&](const action::DropPages& a) { move_pages(state, a); },
                   [&](const action::RemovePage& a) { remove_pages(state, a); },
                   [&](const action::MoveRow& a) { move_file(state, ids, a); },
                   [&](const action::DropFiles& a) {
                       // This leaves only the lambda; the steps after the visit still run.
                       if (a.revision != state.revision || !state.find(a.id))
                           return;
                       const std::set<std::uint64_t> moved = state.selection.contains(a.id)
                                                                 ? state.selection
                                                                 : std::set<std::uint64_t>{a.id};
                       move_entries(state, moved, a.target);
                   },
                   [&](const action::SortBy& a) {
                       // Repeated sorting by one column alternates: the first gives 1, the next 0,
                       // then 1 again. Another column starts at 1.
                       const std::uint8_t order =
                           (a.column == state.sort_column && state.sort_order == 1) ? 0 : 1;
                       state.record_undo();
                       sort_files(state, a.column, order);
                   },
                   [&](const action::Unlock& a) { open_unlock(state, a); },
               },
               action);
    // File selection wins over page selection, whichever handler set it. The page anchor goes as
    // well, so a later extending click doesn't start from a forgotten page.
    if (!state.selection.empty()) {
        state.selected_pages.clear();
        state.page_anchor.reset();
    }
    // Runs after actions that only select or preview too; page clicks, page drops and page
    // removals are the ones left out.
    if (!page_action)
        merge_split_entries(state);
}

}  // namespace folionix::ui::combine
