#include <gtest/gtest.h>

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
        entry.id = entry.source_id = state.take_entry_id();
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
    for (int i = 0; i < 101; ++i) {
        state.checkpoint();
        state.files.front().name = std::to_string(i);
    }
    EXPECT_EQ(state.undo_stack.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(state.undo_redo(true));
    // The oldest step (the list as "A") was dropped: the last undo leaves the first change.
    EXPECT_EQ(state.files.front().name, "0");
    const std::uint64_t revision = state.revision;
    EXPECT_FALSE(state.undo_redo(true));
    EXPECT_EQ(state.revision, revision);

    EXPECT_TRUE(state.undo_redo(false));
    EXPECT_EQ(state.files.front().name, "1");
    state.checkpoint();
    EXPECT_TRUE(state.redo_stack.empty());
    EXPECT_FALSE(state.undo_redo(false));

    state.unlock_prompt.emplace();
    const std::string before = state.files.front().name;
    EXPECT_FALSE(state.undo_redo(true));
    EXPECT_EQ(state.files.front().name, before);
}

TEST(CombineHistory, UndoRestoresSelectionAndSortAndClearsPageSelection) {
    CombineState state = list_of("BA");
    state.selected = {1};
    apply_list_action(state, a::SortBy{0});
    EXPECT_EQ(names(state), "AB");
    state.selected_pages = {{0, 0}};
    state.selected = {0};
    EXPECT_TRUE(state.undo_redo(true));
    EXPECT_EQ(names(state), "BA");
    EXPECT_EQ(state.selected, (std::set<std::uint64_t>{1}));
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
    state.checkpoint();
    const std::uint64_t revision = state.revision;
    state.reset();
    state.reset();
    EXPECT_TRUE(state.files.empty());
    EXPECT_TRUE(state.undo_stack.empty());
    EXPECT_FALSE(state.open);
    EXPECT_EQ(state.next_entry_id, 0u);
    EXPECT_EQ(state.revision, revision + 2);
    EXPECT_EQ(state.sort_column, 3);
    EXPECT_EQ(state.sort_order, 2);
}

TEST(CombineHistory, SelectedIndicesSkipIdsNoLongerListed) {
    CombineState state = list_of("ABCDE");
    state.selected = {3, 0, 42};
    EXPECT_EQ(selected_indices(state), (std::vector<std::size_t>{0, 3}));
}

TEST(CombineActions, MoveFileAndDropsOntoTheMovedSet) {
    struct Case {
        std::uint64_t from, to;
        std::set<std::uint64_t> selected;
        std::string result;
    };
    const Case cases[] = {
        {0, 2, {}, "BCAD"},     {3, 0, {}, "DABC"},
        {0, 3, {0, 1}, "CDAB"}, {0, 1, {0, 1}, "ABCD"},  // onto another selected row: nothing
        {4, 0, {}, "ABCD"},                              // a stale position
    };
    for (const Case& c : cases) {
        CombineState state = list_of("ABCD");
        state.selected = c.selected;
        apply_list_action(state, a::MoveFile{c.from, c.to});
        EXPECT_EQ(names(state), c.result) << c.from << "->" << c.to;
        EXPECT_EQ(state.undo_stack.size(), c.result == "ABCD" ? 0u : 1u);
    }
}

TEST(CombineActions, DragsCarryingAnOldRevisionDoNothing) {
    CombineState state = list_of("ABCD");
    const std::uint64_t started = state.revision;
    state.checkpoint();
    apply_list_action(state, a::MoveFilesTo{0, started, 3});
    EXPECT_EQ(names(state), "ABCD");
    apply_list_action(state, a::MoveFilesTo{0, state.revision, 3});
    EXPECT_EQ(names(state), "BCAD");
    EXPECT_EQ(state.sort_order, 2);
}

TEST(CombineActions, SortingCyclesAndKeepsItsTieRules) {
    using Clock = std::chrono::system_clock;
    CombineState state;
    const auto add = [&](std::string name, std::uint64_t size, std::optional<int> day,
                         std::optional<std::string> problem, bool warned) {
        CombineEntry entry = entry_named(std::move(name));
        entry.id = entry.source_id = state.take_entry_id();
        entry.pdf = cos::make_buffer(cos::Bytes(size, 0));
        if (day)
            entry.modified = Clock::time_point(std::chrono::hours(24 * *day));
        entry.problem = std::move(problem);
        if (warned)
            entry.warnings = {"note"};
        state.files.push_back(std::move(entry));
    };
    add("c10", 30, 1, std::nullopt, false);
    add("c2", 10, std::nullopt, std::nullopt, true);
    add("b", 20, 3, "Password-protected", false);
    add("a", 10, std::nullopt, std::nullopt, false);

    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(names(state), "ac2bc10");  // equal sizes by name
    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(names(state), "c10bac2");  // descending; ties still by name ascending
    apply_list_action(state, a::SortBy{2});
    EXPECT_EQ(state.sort_order, 1);
    apply_list_action(state, a::SortBy{0});
    EXPECT_EQ(names(state), "abc2c10");
    EXPECT_EQ(state.sort_order, 1);

    apply_list_action(state, a::SortBy{3});
    apply_list_action(state, a::SortBy{3});
    EXPECT_EQ(names(state), "bc10ac2");  // newest first, files without a time last by name

    apply_list_action(state, a::SortBy{4});
    EXPECT_EQ(names(state), "bc2ac10");  // problem, warnings, clean
    state.files.back().pages = "9";      // a range that does not parse ranks with problems
    apply_list_action(state, a::SortBy{4});
    apply_list_action(state, a::SortBy{4});
    EXPECT_EQ(names(state), "bc10c2a");
    EXPECT_EQ(state.undo_stack.size(), 9u);
}

TEST(CombineActions, MovingAndRemovingTheSelection) {
    CombineState state = list_of("ABCDE");
    state.selected = {0, 2};
    apply_list_action(state, a::MoveSelectedEarlier{});
    EXPECT_EQ(names(state), "ACBDE");
    EXPECT_EQ(state.undo_stack.size(), 1u);
    apply_list_action(state, a::MoveSelectedEarlier{});
    EXPECT_EQ(state.undo_stack.size(), 1u);  // the block is at the edge
    apply_list_action(state, a::MoveSelectedLater{});
    EXPECT_EQ(names(state), "BACDE");

    state.selected = {2, 3, 4};
    apply_list_action(state, a::RemoveSelected{});
    EXPECT_EQ(names(state), "BA");
    EXPECT_EQ(state.selected, (std::set<std::uint64_t>{0}));
    EXPECT_EQ(state.focus, 0u);
    apply_list_action(state, a::RemoveFile{0});
    EXPECT_EQ(names(state), "B");
    EXPECT_TRUE(state.selected.empty());
    EXPECT_EQ(state.focus, std::nullopt);
}

TEST(CombineActions, ClicksAndCursorMovesSelect) {
    CombineState state = list_of("ABCDEFGH");
    apply_list_action(state, a::ClickFile{2, false, false});
    apply_list_action(state, a::ClickFile{5, true, false});
    EXPECT_EQ(state.selected, (std::set<std::uint64_t>{2, 3, 4, 5}));
    apply_list_action(state, a::ClickFile{3, false, true});
    EXPECT_EQ(state.selected, (std::set<std::uint64_t>{2, 4, 5}));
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
        apply_list_action(state, a::MoveCursor{c.forward, false, 3});
        EXPECT_EQ(state.focus, c.to) << c.from;
        EXPECT_EQ(state.selected, (std::set<std::uint64_t>{c.to}));
    }
    state.focus.reset();
    apply_list_action(state, a::MoveCursor{false, false, 1});
    EXPECT_EQ(state.focus, 7u);
}

TEST(CombineActions, UnlockPromptListsTheFilesItUnlocks) {
    CombineState state = list_of("ABC");
    state.files[0].status = InputStatus::Locked;
    state.files[2].status = InputStatus::Restricted;
    apply_list_action(state, a::OpenUnlock{1, 5, 6});
    ASSERT_TRUE(state.unlock_prompt);
    EXPECT_EQ(state.unlock_prompt->entry_ids, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(state.selected, (std::set<std::uint64_t>{1}));

    state.unlock_prompt.reset();
    state.selected = {0, 1, 2};
    apply_list_action(state, a::OpenUnlock{1, 5, 6});
    EXPECT_EQ(state.unlock_prompt->entry_ids, (std::vector<std::uint64_t>{0, 2}));

    state.unlock_prompt.reset();
    state.selected = {1};
    apply_list_action(state, a::OpenUnlock{std::nullopt, 0, 0});
    EXPECT_FALSE(state.unlock_prompt);
}

TEST(CombineView, BlockingMessagesAndDuplicateMarks) {
    struct Case {
        std::string
            setup;  // per entry: r readable, u unreadable, l locked, b bad range, s same source
        std::optional<std::string> message;
    };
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
            entry.id = entry.source_id = state.take_entry_id();
            switch (c.setup[i]) {
                case 'u':
                    entry.problem = "Can't be read: x";
                    break;
                case 'l':
                    entry.problem = "Password-protected";
                    entry.status = InputStatus::Locked;
                    break;
                case 'b':
                    entry.pages = "5-2";
                    break;
                case 's':
                    entry.source_id = 0;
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
        files[i].id = files[i].source_id = i;
        files[i].file = i == 2 ? cos::make_buffer(cos::Bytes{1, 2, 4}) : same;
    }
    files[1].source_id = 0;  // a part split from the first: not a second copy
    EXPECT_EQ(duplicate_marks(files), (std::vector<bool>{false, false, false, false}));
    files[1].source_id = 1;
    EXPECT_EQ(duplicate_marks(files), (std::vector<bool>{true, true, false, false}));

    CombineState state = list_of("ABC");
    for (CombineEntry& entry : state.files)
        entry.status = InputStatus::Restricted;
    const UnlockWording three = unlock_wording(state, {0, 1, 2});
    EXPECT_EQ(three.title, "Unlock 3 files");
    EXPECT_EQ(three.hint, "Enter the permissions password to allow combining");
    state.files[1].status = InputStatus::Locked;
    const UnlockWording one = unlock_wording(state, {1});
    EXPECT_EQ(one.title, "Unlock B");
    EXPECT_EQ(one.hint, "Enter the password that opens it");
}

}  // namespace
}  // namespace folionix::ui::combine
