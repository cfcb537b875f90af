/*
 * Drives the combine list without a window: a test builds a CombineState, sends it actions through
 * apply_list_action, and reads back the order, selection, focus and undo steps. Entries have
 * one-letter names so that the order reads as a string, and their ids start out equal to their
 * positions but stay with them when they move. History is also worked directly on the state, where
 * record_undo comes before the change it guards. The revision number ties the parts together: old
 * drags are refused and kept duplicate marks are renewed by it. The last tests call the rules for
 * messages, marks and wording directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/combine/list_actions.hpp"
#include "ui/combine/view_rules.hpp"

namespace folionix::ui::combine {
namespace {

namespace a = action;

CombineEntry entry_named(std::string name, std::uint64_t pages = 1) {
    CombineEntry entry;
    entry.name = std::move(name);
    entry.page_count = pages;
    return entry;
}

// A list of entries named by the letters, ids 0, 1, 2, ... in order.
CombineState list_of(std::string_view names) {
    CombineState state;
    for (const char c : names) {
        CombineEntry entry = entry_named(std::string(1, c));
        // Sharing a file_key marks entries as parts of one source file, so a key equal to the
        // fresh id makes each entry a source of its own.
        entry.id = entry.file_key = state.take_id();
        state.files.push_back(std::move(entry));
    }
    return state;
}

std::string names(const CombineState& state) {
    std::string out;
    for (const CombineEntry& entry : state.files)
        out += entry.name;
    return out;
}

TEST(CombineHistory, KeepsAHundredStepsAndANewStepForgetsTheRedos) {
    CombineState state = list_of("A");
    // Each step is recorded before its change, so the 101 steps hold the names "A", "0", "1" up to
    // "99". The limit of a hundred pushes out "A", and a hundred undos lead back to "0".
    for (int i = 0; i < 101; ++i) {
        state.record_undo();
        state.files.front().name = std::to_string(i);
    }
    EXPECT_EQ(state.undo.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(state.undo_redo(true));
    // The oldest step (the list as "A") was dropped: the last undo leaves the first change.
    EXPECT_EQ(state.files.front().name, "0");
    // An undo with nothing to take back must leave the revision alone, or it would needlessly
    // invalidate drags under way.
    const std::uint64_t revision = state.revision;
    EXPECT_FALSE(state.undo_redo(true));
    EXPECT_EQ(state.revision, revision);

    EXPECT_TRUE(state.undo_redo(false));
    EXPECT_EQ(state.files.front().name, "1");
    state.record_undo();
    EXPECT_TRUE(state.redo.empty());
    EXPECT_FALSE(state.undo_redo(false));

    // There are steps to undo at this point, so it is the open unlock prompt alone that holds undo
    // back; the list cannot change underneath it.
    state.unlock.emplace();
    const std::string before = state.files.front().name;
    EXPECT_FALSE(state.undo_redo(true));
    EXPECT_EQ(state.files.front().name, before);
}

TEST(CombineHistory, UndoRestoresSelectionAndSortAndClearsPageSelection) {
    CombineState state = list_of("BA");
    // Id 1 is "A", the second entry. The selection is changed again after the sort, so the undo
    // has to bring back the recorded one, not keep the current one.
    state.selection = {1};
    apply_list_action(state, a::SortBy{0});
    EXPECT_EQ(names(state), "AB");
    state.selected_pages = {{0, 0}};
    state.selection = {0};
    EXPECT_TRUE(state.undo_redo(true));
    EXPECT_EQ(names(state), "BA");
    EXPECT_EQ(state.selection, (std::set<std::uint64_t>{1}));
    // Sort order 0 is descending, 1 ascending and 2 unsorted, the list's own order.
    EXPECT_EQ(state.sort_order, 2);
    EXPECT_TRUE(state.selected_pages.empty());
    EXPECT_TRUE(state.undo_redo(false));
    EXPECT_EQ(names(state), "AB");
    EXPECT_EQ(state.sort_order, 1);
}

TEST(CombineHistory, DiscardForgetsAllButTheRevisionAndSortColumn) {
    CombineState state = list_of("ABC");
    state.open = state.active = true;
    state.sort_column = 3;
    state.record_undo();
    const std::uint64_t revision = state.revision;
    state.reset();
    // The second reset finds an already empty list and still raises the revision, hence the + 2
    // below.
    state.reset();
    EXPECT_TRUE(state.files.empty());
    EXPECT_TRUE(state.undo.empty());
    EXPECT_FALSE(state.open);
    // Ids start again from 0 after a discard, so new files reuse old ids. The revision must
    // therefore go on counting: it is what tells a drag begun before the discard from one in the
    // new list.
    EXPECT_EQ(state.next_id, 0u);
    EXPECT_EQ(state.revision, revision + 2);
    EXPECT_EQ(state.sort_column, 3);
    EXPECT_EQ(state.sort_order, 2);
}

TEST(CombineHistory, SelectedIndicesSkipIdsNoLongerListed) {
    CombineState state = list_of("ABCDE");
    state.selection = {3, 0, 42};
    // The answer is in positions, in list order, and 42 drops out because no entry has that id.
    EXPECT_EQ(selected_indices(state), (std::vector<std::size_t>{0, 3}));
}

TEST(CombineActions, MoveFileAndDropsOntoTheMovedSet) {
    struct Case {
        std::uint64_t from, to;
        std::set<std::uint64_t> selected;
        std::string result;
    };
    // The row lands on the far side of its target: moving down it goes after it, moving up before
    // it. So A onto C gives BCAD, and D onto A gives DABC. A dragged row that is selected takes
    // the whole selection along, as in CDAB.
    const Case cases[] = {
        {0, 2, {}, "BCAD"},     {3, 0, {}, "DABC"},
        {0, 3, {0, 1}, "CDAB"}, {0, 1, {0, 1}, "ABCD"},  // onto another selected row: nothing
        {4, 0, {}, "ABCD"},                              // a stale position
    };
    for (const Case& c : cases) {
        CombineState state = list_of("ABCD");
        state.selection = c.selected;
        apply_list_action(state, a::MoveRow{c.from, c.to});
        EXPECT_EQ(names(state), c.result) << c.from << "->" << c.to;
        // A move that changes nothing must not leave an undo step that appears to do nothing.
        EXPECT_EQ(state.undo.size(), c.result == "ABCD" ? 0u : 1u);
    }
}

TEST(CombineActions, DragsCarryingAnOldRevisionDoNothing) {
    CombineState state = list_of("ABCD");
    const std::uint64_t started = state.revision;
    // Recording a step raises the revision, so the drag that began before it now carries an old
    // number.
    state.record_undo();
    apply_list_action(state, a::DropFiles{0, started, 3});
    EXPECT_EQ(names(state), "ABCD");
    // The last value is a gap counted before the file is lifted out: gap 3 lies between C and D,
    // so A ends up third. MoveRow in the test above names a row instead.
    apply_list_action(state, a::DropFiles{0, state.revision, 3});
    EXPECT_EQ(names(state), "BCAD");
    EXPECT_EQ(state.sort_order, 2);
}

TEST(CombineActions, SortingCyclesAndKeepsItsTieRules) {
    using Clock = std::chrono::system_clock;
    CombineState state;
    const auto add = [&](std::string name, std::uint64_t size, std::optional<int> day,
                         std::optional<std::string> problem, bool warned) {
        CombineEntry entry = entry_named(std::move(name));
        entry.id = entry.file_key = state.take_id();
        entry.bytes = cos::make_buffer(cos::Bytes(size, 0));
        // Files without a day keep no time at all, which sorts differently from a very old one.
        if (day)
            entry.modified = Clock::time_point(std::chrono::hours(24 * *day));
        entry.problem = std::move(problem);
        if (warned)
            entry.warnings = {"note"};
        state.files.push_back(std::move(entry));
    };
    // The set is built for ties: c2 and a share a size and both lack a time, and c2 against c10
    // tells natural order from plain string order.
    add("c10", 30, 1, std::nullopt, false);
    add("c2", 10, std::nullopt, std::nullopt, true);
    add("b", 20, 3, "Password-protected", false);
    add("a", 10, std::nullopt, std::nullopt, false);

    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(names(state), "ac2bc10");  // equal sizes by name
    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(names(state), "c10bac2");  // descending; ties still by name ascending
    // The third click goes back to ascending; repeated clicks swap between two orders and do not
    // pass through unsorted.
    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(state.sort_order, 1);
    // A click on another column starts over with ascending, whatever the order was before.
    apply_list_action(state, a::SortBy{0});
    EXPECT_EQ(names(state), "abc2c10");
    EXPECT_EQ(state.sort_order, 1);

    apply_list_action(state, a::SortBy{3});
    apply_list_action(state, a::SortBy{3});
    EXPECT_EQ(names(state), "bc10ac2");  // newest first, files without a time last by name

    apply_list_action(state, a::SortBy{4});
    EXPECT_EQ(names(state), "bc2ac10");  // problem, warnings, clean
    state.files.back().pages = "9";      // a range that does not parse ranks with problems
    // The column is already ascending, so the first click turns it round and the second brings it
    // back, now with c10 among the problems beside b and ahead of the warned c2.
    apply_list_action(state, a::SortBy{4});
    apply_list_action(state, a::SortBy{4});
    EXPECT_EQ(names(state), "bc10c2a");
    // Each of the nine clicks is a step: three on size, one on name, two on time and three on the
    // problem column.
    EXPECT_EQ(state.undo.size(), 9u);
}

TEST(CombineActions, MovingAndRemovingTheSelection) {
    CombineState state = list_of("ABCDE");
    // A and C are selected. A is already at the top and stays, while C moves up behind it. From
    // then on both are against the edge, so the next MoveUp does nothing and records nothing.
    state.selection = {0, 2};
    apply_list_action(state, a::MoveUp{});
    EXPECT_EQ(names(state), "ACBDE");
    EXPECT_EQ(state.undo.size(), 1u);
    apply_list_action(state, a::MoveUp{});
    EXPECT_EQ(state.undo.size(), 1u);  // the block is at the edge
    apply_list_action(state, a::MoveDown{});
    EXPECT_EQ(names(state), "BACDE");

    // C, D and E go, and with nothing after them the selection and focus fall to the last entry
    // left, A with id 0 at position 1.
    state.selection = {2, 3, 4};
    apply_list_action(state, a::Remove{});
    EXPECT_EQ(names(state), "BA");
    EXPECT_EQ(state.selection, (std::set<std::uint64_t>{0}));
    EXPECT_EQ(state.focus, 0u);
    // The 0 is an id, not a position: A goes, though B stands first. Unlike Remove, this does not
    // pass the selection on to a neighbour.
    apply_list_action(state, a::RemoveFile{0});
    EXPECT_EQ(names(state), "B");
    EXPECT_TRUE(state.selection.empty());
    EXPECT_EQ(state.focus, std::nullopt);
}

TEST(CombineActions, ClicksAndCursorMovesSelect) {
    CombineState state = list_of("ABCDEFGH");
    apply_list_action(state, a::RowClicked{2, false, false});
    // The first flag selects the range from the anchor, set by the plain click on 2. The second
    // flag, used next, toggles a single row.
    apply_list_action(state, a::RowClicked{5, true, false});
    EXPECT_EQ(state.selection, (std::set<std::uint64_t>{2, 3, 4, 5}));
    apply_list_action(state, a::RowClicked{3, false, true});
    EXPECT_EQ(state.selection, (std::set<std::uint64_t>{2, 4, 5}));
    // The toggled row becomes the anchor even though the click took it out of the selection.
    EXPECT_EQ(state.anchor, 3u);

    struct Case {
        std::uint64_t from;
        bool forward;
        std::uint64_t to;
    };
    // Three cards a row over eight: no card below 4 but the last; the last row stays.
    const Case cases[] = {{4, true, 7}, {6, true, 6}, {7, true, 7}, {1, false, 1}, {5, false, 2}};
    for (const Case& c : cases) {
        state.focus = c.from;
        // The last value is the number of cards in a row, and the focus moves by that many: 4
        // forward is 7, 5 back is 2. From 6, the sum 9 lies past the end, so the focus stays put.
        apply_list_action(state, a::MoveFocus{c.forward, false, 3});
        EXPECT_EQ(state.focus, c.to) << c.from;
        EXPECT_EQ(state.selection, (std::set<std::uint64_t>{c.to}));
    }
    // With no focus to start from, a backward move enters the list at its last card.
    state.focus.reset();
    apply_list_action(state, a::MoveFocus{false, false, 1});
    EXPECT_EQ(state.focus, 7u);
}

TEST(CombineActions, OnlyCardsThatListTheirPagesExpand) {
    // A: 3 pages; B: 1 page; C: 3 pages, locked; D: 3 pages, unreadable; E: 3 pages of a bad range.
    CombineState state = list_of("ABCDE");
    for (CombineEntry& entry : state.files) entry.page_count = 3;
    state.files[1].page_count = 1;
    state.files[2].lock = LockState::NeedsPermissionsPassword;
    state.files[3].problem = "Can't be read: damaged";
    state.files[4].pages = "9";
    // The id 9 belongs to no entry and must be ignored rather than remembered as expanded.
    for (const std::uint64_t id : {0, 1, 2, 3, 4, 9})
        apply_list_action(state, a::SetExpanded{id, true});
    EXPECT_EQ(state.expanded, (std::set<std::uint64_t>{0}));
    apply_list_action(state, a::SetAllExpanded{false});
    EXPECT_TRUE(state.expanded.empty());
    // The range now parses to two of the three pages, enough to unfold. Expanding all applies the
    // same test to each card, so B, C and D stay folded.
    state.files[4].pages = "1, 3";
    apply_list_action(state, a::SetAllExpanded{true});
    EXPECT_EQ(state.expanded, (std::set<std::uint64_t>{0, 4}));
}

TEST(CombineView, PagesOfAFoldedCardLeaveTheSelection) {
    CombineState state = list_of("AB");
    for (CombineEntry& entry : state.files) entry.page_count = 3;
    apply_list_action(state, a::SetExpanded{0, true});
    apply_list_action(state, a::PageClicked{0, 1, false, false});
    prune_view_state(state, false);
    EXPECT_EQ(state.selected_pages, (std::set<PageKey>{{0, 1}}));  // shown, so kept
    apply_list_action(state, a::SetExpanded{0, false});
    // Pruning is what drops the hidden pages and the page anchor, so it has to run between folding
    // a card and acting on the selection.
    prune_view_state(state, false);
    EXPECT_TRUE(state.selected_pages.empty());
    EXPECT_FALSE(state.page_anchor);
    // Delete with nothing shown selected takes no page the user cannot see.
    apply_list_action(state, a::Remove{});
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[0].pages, "");
    // Expanding, clicking pages and folding are changes of view and record no steps either.
    EXPECT_TRUE(state.undo.empty());
}

TEST(CombineActions, UnlockPromptListsTheFilesItUnlocks) {
    CombineState state = list_of("ABC");
    state.files[0].lock = LockState::NeedsOpenPassword;
    state.files[2].lock = LockState::NeedsPermissionsPassword;
    // B is not selected, so the prompt is for B alone and the selection moves to it, whatever its
    // lock. When the named file is part of the selection, as below, the prompt takes the selected
    // files that are locked, here A and C.
    apply_list_action(state, a::Unlock{1, 5, 6});
    ASSERT_TRUE(state.unlock);
    EXPECT_EQ(state.unlock->ids, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(state.selection, (std::set<std::uint64_t>{1}));

    state.unlock.reset();
    state.selection = {0, 1, 2};
    apply_list_action(state, a::Unlock{1, 5, 6});
    EXPECT_EQ(state.unlock->ids, (std::vector<std::uint64_t>{0, 2}));

    // The prompt lists the files as the list shows them, not in the order they were added.
    state.unlock.reset();
    std::swap(state.files[0], state.files[2]);
    apply_list_action(state, a::Unlock{std::nullopt, 0, 0});
    EXPECT_EQ(state.unlock->ids, (std::vector<std::uint64_t>{2, 0}));

    state.unlock.reset();
    // The one selected file is not locked, so no prompt opens.
    state.selection = {1};
    apply_list_action(state, a::Unlock{std::nullopt, 0, 0});
    EXPECT_FALSE(state.unlock);
}

TEST(CombineActions, SpacePreviewsTheFocusedSelectedCard) {
    CombineState state = list_of("ABC");
    const PageSizes sizes =
        std::make_shared<const std::vector<std::pair<float, float>>>(3, std::pair{612.0f, 792.0f});
    for (CombineEntry& entry : state.files) {
        entry.page_count = 3;
        entry.page_sizes = sizes;
    }
    const auto previewed = [&] {
        // Cleared before each try, so a refused preview reads as none instead of showing the one
        // before.
        state.preview.reset();
        apply_list_action(state, a::PreviewFocused{});
        return state.preview ? std::optional(PageKey{state.preview->entry_id, state.preview->position})
                             : std::nullopt;
    };
    // Selected files: the focused one when it is selected, else the first selected in list order.
    state.selection = {1, 2};
    state.focus = 2;
    EXPECT_EQ(previewed(), (PageKey{2, 0}));
    state.focus = 0;
    EXPECT_EQ(previewed(), (PageKey{1, 0}));

    // Selected page cards: the one holding the keyboard, else the first selected.
    state.selection.clear();
    state.selected_pages = {{0, 1}, {2, 2}};
    state.focused_card = FocusedCard{2, 2, 77};
    EXPECT_EQ(previewed(), (PageKey{2, 2}));
    state.focused_card = FocusedCard{1, 0, 78};  // focused but not selected
    EXPECT_EQ(previewed(), (PageKey{0, 1}));
    state.focused_card.reset();
    EXPECT_EQ(previewed(), (PageKey{0, 1}));

    // A locked file is not previewed.
    state.selected_pages.clear();
    state.selection = {1};
    state.files[1].lock = LockState::NeedsOpenPassword;
    EXPECT_EQ(previewed(), std::nullopt);
}

TEST(CombineView, BlockingMessagesAndDuplicateMarks) {
    struct Case {
        std::string
            setup;  // per entry: r readable, u unreadable, l locked, b bad range, s same source
        std::optional<std::string> message;
    };
    // Entries from one source count as one file, so "rs" is still one short. Unreadable files are
    // left out of the count: "rur" has two good ones and may go ahead, while "ru" has too few and
    // names the culprit. A locked file blocks with its own reason.
    const Case cases[] = {
        {"", "Add at least two files"},
        {"rs", "Add at least two files"},
        {"rl", "B can't be combined: Password-protected"},
        {"rur", std::nullopt},
        {"ru", "B can't be combined: Can't be read: x"},
        {"rb", "Check the pages of B: page 5 is out of range (1\u20133)"},
    };
    for (const Case& c : cases) {
        CombineState state;
        for (std::size_t i = 0; i < c.setup.size(); ++i) {
            CombineEntry entry = entry_named(std::string(1, static_cast<char>('A' + i)), 3);
            entry.id = entry.file_key = state.take_id();
            switch (c.setup[i]) {
                case 'u':
                    entry.problem = "Can't be read: x";
                    break;
                case 'l':
                    entry.problem = "Password-protected";
                    entry.lock = LockState::NeedsOpenPassword;
                    break;
                case 'b':
                    // With three pages, the 5 is what the message complains about, not that the
                    // range runs backwards.
                    entry.pages = "5-2";
                    break;
                case 's':
                    entry.file_key = 0;
                    break;
            }
            state.files.push_back(std::move(entry));
        }
        EXPECT_EQ(blocking_message(state), c.message) << c.setup;
    }

    std::vector<CombineEntry> files(4);
    const auto same = cos::make_buffer(cos::Bytes{1, 2, 3});
    for (std::uint64_t i = 0; i < 4; ++i) {
        files[i].name = i == 3 ? "other.pdf" : "a.pdf";
        files[i].id = files[i].file_key = i;
        // The third buffer differs in its last byte but not in length, and the fourth file has the
        // same bytes under another name. So marks need equal names as well as equal contents.
        files[i].input_bytes = i == 2 ? cos::make_buffer(cos::Bytes{1, 2, 4}) : same;
    }
    files[1].file_key = 0;  // a part split from the first: not a second copy
    EXPECT_EQ(duplicate_marks(files), (std::vector<bool>{false, false, false, false}));
    files[1].file_key = 1;
    EXPECT_EQ(duplicate_marks(files), (std::vector<bool>{true, true, false, false}));

    // The marks are kept for the list they were worked out for.
    CombineState listed;
    listed.files = files;
    EXPECT_EQ(cached_duplicate_marks(listed), (std::vector<bool>{true, true, false, false}));
    // Changing bytes without a new revision leaves the kept marks standing; recording a step
    // raises the revision, and the marks move to the second and third files.
    listed.files[1].input_bytes = files[2].input_bytes;
    EXPECT_EQ(cached_duplicate_marks(listed), (std::vector<bool>{true, true, false, false}));
    listed.record_undo();
    EXPECT_EQ(cached_duplicate_marks(listed), (std::vector<bool>{false, true, true, false}));
    // The revision is unchanged here, yet the marks must follow the list's length so that each
    // index still has its mark.
    listed.files.pop_back();
    EXPECT_EQ(cached_duplicate_marks(listed).size(), 3u);

    CombineState state = list_of("ABC");
    for (CombineEntry& entry : state.files)
        entry.lock = LockState::NeedsPermissionsPassword;
    const UnlockWording three = unlock_wording(state, {0, 1, 2});
    EXPECT_EQ(three.title, "Unlock 3 files");
    EXPECT_EQ(three.hint, "Enter the permissions password to allow combining");
    // The hint depends on the kind of lock, so B, now shut altogether, asks for the password that
    // opens it. A single file is also named in the title instead of counted.
    state.files[1].lock = LockState::NeedsOpenPassword;
    const UnlockWording one = unlock_wording(state, {1});
    EXPECT_EQ(one.title, "Unlock B");
    EXPECT_EQ(one.hint, "Enter the password that opens it");
    EXPECT_TRUE(three.several);
    EXPECT_FALSE(one.several);
    // An id whose entry left the list while the card was open counts for nothing.
    const UnlockWording left = unlock_wording(state, {1, 9});
    EXPECT_EQ(left.title, "Unlock B");
    EXPECT_FALSE(left.several);
}

}  // namespace
}  // namespace folionix::ui::combine
