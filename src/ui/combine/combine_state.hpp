#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/combine/card_grid.hpp"
#include "ui/combine/combine_entry.hpp"
#include "ui/combine/entry_pages.hpp"
#include "ui/combine/field_collisions.hpp"
#include "ui/combine/thumbnails.hpp"

namespace folionix::ui::combine {

// A page of an entry: (entry id, position in the entry's page list).
using PageKey = std::pair<std::uint64_t, std::uint64_t>;

// One undo or redo step: the list, its selection and its sort.
struct ListSnapshot {
    std::vector<CombineEntry> files;
    std::set<std::uint64_t> selection;
    std::uint8_t sort_column = 0;
    std::uint8_t sort_order = 2;
};

// The shared password card over the files it unlocks.
struct UnlockCard {
    std::vector<std::uint64_t> ids;
    std::string password;
    std::optional<std::string> error;
    std::pair<float, float> anchor{0.0f, 0.0f};  // where the card stands on screen
    bool show_password = false;    // the typed characters are shown, not masked
    bool focus_requested = false;  // the password field has been given the keyboard
};

// The card of the grid whose widget holds the keyboard: its entry, its place among the entry's
// page cards (0 for a file card) and its widget.
struct FocusedCard {
    std::uint64_t entry_id = 0;
    std::uint64_t position = 0;
    std::uint64_t widget = 0;
    bool operator==(const FocusedCard&) const = default;
};

// The pages a previewed entry takes, as last read from its page range and page count.
struct PreviewPages {
    std::string pages_text;
    std::uint64_t page_count = 0;
    std::shared_ptr<const std::vector<std::uint64_t>> pages;
};

// The page preview: asked for (`shown_page` none) or showing that page index. Its taken pages
// are read again only when the entry's range or page count changed.
struct PreviewState {
    std::uint64_t entry_id = 0;
    std::uint64_t position = 0;
    std::optional<std::uint64_t> shown_page;
    std::optional<PreviewPages> cache;
};

// The checks that opened with a password, by source id.
using UnlockChecks = std::vector<std::pair<std::uint64_t, InputCheck>>;

// An unlock checking its files off the interface thread; the worker leaves its checks in the slot.
struct UnlockRun {
    struct Slot {
        std::mutex mutex;
        std::optional<UnlockChecks> checks;
    };
    std::vector<std::uint64_t> ids;
    std::string password;
    std::size_t tried = 0;  // the files the password is tried on
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
};

// Everything the combine-files workspace knows; the application holds one.
struct CombineState {
    static constexpr std::size_t kMaxUndoSteps = 100;

    std::vector<CombineEntry> files;
    std::set<std::uint64_t> selection;
    std::optional<std::uint64_t> anchor;
    std::optional<std::uint64_t> focus;
    std::optional<std::uint64_t> scroll_to;
    std::optional<PageKey> page_anchor;
    std::optional<PreviewState> preview;
    std::vector<ListSnapshot> undo;
    std::vector<ListSnapshot> redo;
    std::vector<std::uint64_t> card_entries;  // per grid cell, the position of its entry
    std::optional<ListSnapshot> pending_undo;
    std::optional<UnlockCard> unlock;
    std::optional<UnlockRun> unlocking;
    bool unreadable_prompt = false;  // the prompt about files that can't be read is open
    std::uint64_t next_id = 0;
    std::uint64_t revision = 0;  // never goes back, not even on discard
    std::set<std::uint64_t> expanded;
    // Which entries were added more than once, for the list as it stood at that revision.
    struct DuplicateMarks {
        std::uint64_t revision = 0;
        std::vector<std::uint64_t> ids;
        std::vector<bool> marks;
    };
    std::optional<DuplicateMarks> duplicates;
    FieldCollisionCache field_collisions;
    // The card kept in place while the card size changes: its entry and its place among the
    // entry's cards (a file removed meanwhile moves the cards, not the one kept), its top less
    // the grid's visible top, and when it was taken (a quick series of steps keeps one card).
    struct ZoomAnchor {
        std::uint64_t entry_id = 0;
        std::size_t position = 0;
        float offset = 0;
        double time = 0;
    };
    std::optional<ZoomAnchor> zoom_anchor;
    std::optional<float> grid_scroll;  // the grid's scroll for its next frame, once
    std::set<PageKey> selected_pages;
    // The card that held the keyboard in the last grid frame, and the grid's columns then.
    std::optional<FocusedCard> focused_card;
    std::uint64_t grid_columns = 1;
    // Where the Combine row began on screen when the workspace was last drawn: notices keep
    // above it.
    std::optional<float> footer_top;
    CardPageCache card_pages_cache;
    Thumbnails thumbnails;  // page pictures of the cards and the preview
    // The list's table: a new generation forgets the widths the toolkit holds for it; the
    // room its default widths were shared out for.
    std::uint64_t table_generation = 0;
    float table_width = 0;
    std::uint8_t sort_column = 0;  // 0 name, 1 pages, 2 size, 3 modified, 4 warnings
    std::uint8_t sort_order = 2;   // 1 ascending, 0 descending, 2 the user's own order
    bool open = false;
    bool active = false;

    ListSnapshot snapshot() const;
    // Records one undo step holding the present list.
    void record_undo();
    void push_undo_snapshot(ListSnapshot step);
    // Whether the step could be taken: an open unlock prompt or an empty history refuses.
    bool undo_redo(bool backwards);
    // Back to the start: closed and empty; `revision` counts on and `sort_column` stays.
    void reset();
    std::uint64_t take_id() { return next_number(next_id); }
    const CombineEntry* find(std::uint64_t id) const;
    std::optional<std::size_t> position_of(std::uint64_t id) const;
};

// Positions in `files` of the selected entries, ascending.
std::vector<std::size_t> selected_indices(const CombineState& state);

}  // namespace folionix::ui::combine
