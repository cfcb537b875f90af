/*
 * Page-level edits of the combine list are checked end to end: entries become groups of pages, an
 * action moves or removes pages, and the groups are written back as entries with range texts. The
 * layout helper turns a whole state into one string, so a single comparison covers order, ids and
 * texts. Pages are counted from 0 in code and from 1 in texts. Name ordering and file extensions
 * are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/combine/list_actions.hpp"
#include "ui/combine/natural_order.hpp"
#include "ui/combine/page_groups.hpp"

namespace folionix::ui::combine {
namespace {

namespace a = action;

CombineEntry file(std::uint64_t id, std::string name, std::uint64_t page_count,
                  std::string pages = {}) {
    CombineEntry entry;
    entry.id = entry.file_key = id;
    entry.name = std::move(name);
    entry.page_count = page_count;
    entry.pages = std::move(pages);
    return entry;
}

// "name:pages" of every entry, the text in brackets.
std::string layout(const CombineState& state) {
    std::string out;
    for (const CombineEntry& entry : state.files) {
        if (!out.empty())
            out += " ";
        out += entry.name + "#" + std::to_string(entry.id) + "[" + entry.pages + "]";
    }
    return out;
}

TEST(CombinePages, RangeTextWritesRunsEitherWay) {
    // Runs may go up or down. In 0, 1, 2, 1, 0 the turning page belongs to the first run, giving
    // 1-3, and the way back starts at page 2, giving 2-1.
    const std::pair<std::vector<std::uint64_t>, std::string> cases[] = {
        {{5, 4, 3, 0}, "6-4, 1"},      {{0, 2}, "1, 3"}, {{2, 3}, "3-4"}, {{7}, "8"},
        {{0, 1, 2, 1, 0}, "1-3, 2-1"}, {{}, ""},
    };
    for (const auto& [pages, text] : cases)
        EXPECT_EQ(page_range_text(pages), text);
}

TEST(CombinePages, UnchangedListRegroupsToItself) {
    const std::vector<CombineEntry> files = {file(0, "A", 4, "1-2"), file(1, "B", 2),
                                             file(2, "C", 3, "x")};
    const std::vector<PageGroup> groups = page_groups(files);
    EXPECT_EQ(groups[2].pages, std::nullopt);  // an unparsable text is handled whole
    // Ids are handed out from 100, so a counter still at 100 afterwards proves that no entry was
    // split or given a new id.
    std::uint64_t fresh = 100;
    EXPECT_EQ(regroup_pages(flatten_pages(groups), groups, [&] { return fresh++; }), groups);
    EXPECT_EQ(fresh, 100u);
}

TEST(CombinePages, MovingAPageSplitsItsFileAndMovingItBackJoinsIt) {
    CombineState state;
    state.files = {file(0, "A", 4, "1-4"), file(1, "B", 2)};
    // The entries above took ids 0 and 1 by hand, so the counter must be moved past them. The part
    // split off below then gets id 2.
    state.next_id = 2;
    // Rows: A0 A1 A2 A3 B0 B1; A's third page goes to the end.
    apply_list_action(state, a::DropPages{state.revision, 6, 0, 2});
    EXPECT_EQ(layout(state), "A#0[1-2, 4] B#1[] A#2[3]");
    // The split part has its own id but keeps the file key of its source, which is what lets the
    // parts join again.
    EXPECT_EQ(state.files[2].file_key, 0u);
    EXPECT_EQ(state.sort_order, 2);
    EXPECT_EQ(state.undo.size(), 1u);

    // Rows: A0 A1 A3 | B0 B1 | A(3): put it back between A's 2 and 4.
    apply_list_action(state, a::DropPages{state.revision, 2, 2, 0});
    EXPECT_EQ(layout(state), "A#0[] B#1[]");  // every page in order: a blank text

    EXPECT_TRUE(state.undo_redo(true));
    EXPECT_EQ(layout(state), "A#0[1-2, 4] B#1[] A#2[3]");
    // Removing B, which stood between the two parts, joins them in the same step.
    apply_list_action(state, a::RemoveFile{1});
    // A's pages now run 1, 2, 4, 3. The last two form a falling run, so the text ends in 4-3, and
    // the joined entry keeps the id of the part in front.
    EXPECT_EQ(layout(state), "A#0[1-2, 4-3]");
    // The two steps are the first move and this removal; the second move was undone above.
    EXPECT_EQ(state.undo.size(), 2u);
}

TEST(CombinePages, RemovingPagesAndTheLastPageOfAnEntry) {
    CombineState state;
    state.files = {file(0, "A", 3, "1, 2,3"), file(1, "B", 2, "2")};
    state.next_id = 2;
    // B takes only its page 2, so removing position 0 leaves it empty and the whole entry goes.
    apply_list_action(state, a::RemovePage{PageKey{1, 0}});
    EXPECT_EQ(layout(state), "A#0[1, 2,3]");  // a text that still fits is kept as typed
    // Position 1 of entry 0 is page 2. Taking it out leaves pages 1 and 3, so this time the text
    // is written anew.
    state.selected_pages = {{0, 1}};
    apply_list_action(state, a::Remove{});  // only pages selected: removes them
    EXPECT_EQ(layout(state), "A#0[1, 3]");
    EXPECT_TRUE(state.selected_pages.empty());
    EXPECT_EQ(state.undo.size(), 2u);
}

TEST(CombinePages, ShiftClickRangesFollowTheExpandedTiles) {
    CombineState state;
    state.files = {file(0, "A", 3), file(1, "B", 2)};
    state.expanded = {0, 1};
    apply_list_action(state, a::PageClicked{0, 1, false, false});
    // The range runs from the anchor, A's second page, across A's last page to B's first, so it
    // crosses the border between entries.
    apply_list_action(state, a::PageClicked{1, 0, true, false});
    EXPECT_EQ(state.selected_pages, (std::set<PageKey>{{0, 1}, {0, 2}, {1, 0}}));
    state.expanded = {1};  // the anchor's card folded: a plain click
    apply_list_action(state, a::PageClicked{1, 1, true, false});
    EXPECT_EQ(state.selected_pages, (std::set<PageKey>{{1, 1}}));
    apply_list_action(state, a::RowClicked{0, false, false});
    EXPECT_TRUE(state.selected_pages.empty());
}

TEST(CombineNames, NaturalOrderAndExtensions) {
    // The number is the expected sign. Digit runs compare by value, so leading zeros don't count,
    // and the last two pairs hold numbers too large for 64 bits. Letter case is ignored, but an
    // accent still decides between otherwise equal names.
    const std::tuple<std::string, std::string, int> cases[] = {
        {"scan2.pdf", "scan10.pdf", -1},
        {"scan010.pdf", "scan10.pdf", 0},
        {"Report.PDF", "report.pdf", 0},
        {"eclair",
         "\xc3\x89"
         "clair",
         -1},
        {"a", "a1", -1},
        {"a", "ab", -1},
        {"a1", "ab", -1},
        {"a-", "a1", -1},
        {"", "a", -1},
        {"x123456789012345678901234567890", "x123456789012345678901234567891", -1},
        {"x99999999999999999999", "x100000000000000000000", -1},
    };
    for (const auto& [left, right, expected] : cases) {
        const auto c = natural_compare(left, right);
        EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), expected) << left << " / " << right;
        // Swapping the sides must flip the sign, or sorting with this comparison would have no
        // consistent order.
        EXPECT_EQ(
            natural_compare(right, left) < 0 ? -1 : (natural_compare(right, left) > 0 ? 1 : 0),
            -expected);
    }
    for (const char* yes : {"PDF", "Jpeg", "J2K", "txt", "TIFF", "text"})
        EXPECT_TRUE(is_supported_extension(yes)) << yes;
    for (const char* no : {"jfif", "webp", "docx", "pd", "tiffx", ""})
        EXPECT_FALSE(is_supported_extension(no)) << no;
    // Only the last extension is cut, and only a supported one. A name that is nothing but an
    // extension stays whole, since cutting it would leave no name.
    EXPECT_EQ(name_without_extension("archive.pdf.txt"), "archive.pdf");
    EXPECT_EQ(name_without_extension("scan.JPG"), "scan");
    EXPECT_EQ(name_without_extension("notes.final"), "notes.final");
    EXPECT_EQ(name_without_extension(".pdf"), ".pdf");
}

}  // namespace
}  // namespace folionix::ui::combine
