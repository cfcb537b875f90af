// The combine workspace's list columns, totals line and grid drops.
#include <gtest/gtest.h>

#include <vector>

#include "i18n/language.hpp"
#include "i18n/locale.hpp"
#include "ui/combine/grid_drop.hpp"
#include "ui/combine/list_layout.hpp"
#include "ui/combine/totals.hpp"

namespace folionix::ui::combine {
namespace {

using settings::Column;

// The content is a run of zero bytes because the tests need only its length. The source number
// becomes file_key, so two entries made with the same number count as one file in the totals. The
// default of 10 pages is the "of 10" in the row labels.
CombineEntry entry_of(std::uint64_t source, std::size_t bytes, std::uint64_t pages = 10) {
    CombineEntry entry;
    entry.file_key = source;
    entry.bytes = cos::make_buffer(cos::Bytes(bytes, 0));
    entry.page_count = pages;
    return entry;
}

TEST(CombineListLayout, DefaultWidthsShareWhatTheFixedColumnsLeave) {
    // 1000 points with 8 between items: L = 934, R = 570.
    const ColumnWidths widths = default_column_widths(default_layout_width(1000, 8));
    // R is 934 less the fixed 170 + 84 + 110 = 364. The first column takes 55% of it, 0.55 * 570 =
    // 313.5, and the last one the other 45%, 256.5.
    EXPECT_FLOAT_EQ(widths[0], 313.5f);
    EXPECT_EQ((std::array{widths[1], widths[2], widths[3]}), (std::array{170.0f, 84.0f, 110.0f}));
    EXPECT_FLOAT_EQ(widths[4], 256.5f);
    EXPECT_FLOAT_EQ(default_layout_width(1000, 8), 934);
    // Narrow: the rest never drops under 260 points, nor the name under 140.
    const ColumnWidths narrow = default_column_widths(default_layout_width(300, 8));
    // With the rest held at 260, 55% is 143 and clears the name's floor of 140, but 45% would be
    // 117 and is raised to 120. The two then add up to 263, a little more than the rest they
    // share.
    EXPECT_FLOAT_EQ(narrow[0], 143);
    EXPECT_FLOAT_EQ(narrow[4], 120);

    ColumnWidths moved = widths;
    // The two steps fall on either side of the tolerance: a drift of 0.4 points counts as unmoved,
    // 0.4 + 0.2 = 0.6 as moved.
    moved[2] += 0.4f;
    EXPECT_FALSE(widths_moved(widths, moved));
    moved[2] += 0.2f;
    EXPECT_TRUE(widths_moved(widths, moved));
}

TEST(CombineListLayout, MovingAColumnPutsItBeforeOrAfterTheTarget) {
    const auto order = settings::CombineColumns::kDefaultOrder;
    // The last argument picks the side of the target, false for before and true for after. The
    // columns that are not moved keep their relative order.
    EXPECT_EQ(moved_column(order, Column::Warnings, Column::Pages, false),
              (std::array{Column::Name, Column::Warnings, Column::Pages, Column::Size,
                          Column::Modified}));
    EXPECT_EQ(moved_column(order, Column::Name, Column::Size, true),
              (std::array{Column::Pages, Column::Size, Column::Name, Column::Modified,
                          Column::Warnings}));
    // Dropping a column on itself must give back the same order, so the target has to be found
    // even though it is the column being moved.
    EXPECT_EQ(moved_column(order, Column::Size, Column::Size, true), order);
}

TEST(CombineListLayout, RowCountsAndNotes) {
    CombineEntry entry = entry_of(0, 10);
    EXPECT_EQ(taken_pages_label(entry, SelectionSummary{4, 0}), "4 of 10");
    // A selection that did not parse has no page count, so a question mark stands in for it, while
    // the total still comes from page_count.
    EXPECT_EQ(taken_pages_label(entry, std::string("No pages selected")), "? of 10");
    entry.warnings = {"Includes unsaved changes"};
    // The parser's text lands among the problems. The warnings keep a fixed order: the entry's
    // own, then the note for a repeated file, then the extra text passed last.
    const RowNotes plain = row_notes(entry, std::string("No pages selected"), true, "renamed");
    EXPECT_EQ(plain.problems, std::vector<std::string>{"No pages selected"});
    EXPECT_EQ(plain.warnings, (std::vector<std::string>{"Includes unsaved changes",
                                                        "Added more than once", "renamed"}));

    entry.problem = "Can't be read: broken";
    // A problem on the entry itself outranks the counts: the label is a dash although the
    // selection passed in is valid.
    EXPECT_EQ(taken_pages_label(entry, SelectionSummary{10, 0}), "\u2014");
    EXPECT_EQ(row_notes(entry, SelectionSummary{10, 0}, false, "").problems,
              std::vector<std::string>{"Can't be read: broken"});
}

TEST(CombineTotals, CountFilesAndBytesOnceHoweverSplit) {
    // The two vectors run in parallel, so selection i belongs to file i and both need the same
    // length.
    struct Case {
        std::vector<CombineEntry> files;
        std::vector<CachedSelection> selections;
        std::string totals;
        std::uint64_t attention;
    };
    std::vector<Case> cases;
    cases.push_back({{entry_of(0, 1023, 1)}, {SelectionSummary{1, 0}}, "1 file \u00b7 1 page \u00b7 1023 bytes", 0});
    // The page total comes from the selection, not from page_count: this entry has 10 pages and 3
    // are counted. The sizes 1023 and 1024 sit on either side of the step from bytes to KB.
    cases.push_back({{entry_of(0, 1024)}, {SelectionSummary{3, 0}}, "1 file \u00b7 3 pages \u00b7 1.0 KB", 0});
    // One file split in two by the grid: its bytes once, both parts' pages.
    cases.push_back({{entry_of(7, 1048576), entry_of(7, 1048576)},
                     {SelectionSummary{2, 0}, SelectionSummary{3, 2}},
                     "1 file \u00b7 5 pages \u00b7 1.0 MB", 0});
    // Bad ranges: two files need attention, the two parts of one file once.
    cases.push_back({{entry_of(1, 0), entry_of(2, 0)},
                     {std::string("No pages selected"), std::string("No pages selected")},
                     "2 files \u00b7 0 pages \u00b7 0 bytes", 2});
    cases.push_back({{entry_of(3, 0), entry_of(3, 0)},
                     {std::string("No pages selected"), std::string("No pages selected")},
                     "1 file \u00b7 0 pages \u00b7 0 bytes", 1});
    for (const Case& c : cases) {
        EXPECT_EQ(totals_text(c.files, c.selections), c.totals);
        EXPECT_EQ(files_needing_attention(c.files, c.selections), c.attention) << c.totals;
    }
    // The current language is shared state that outlives the test, so English has to be set again
    // before the texts below and before other tests compare English strings.
    i18n::set_current_language(*i18n::find_language("ru"));
    std::vector<CombineEntry> five;
    // The keys must differ here: with one shared key the five entries would count as a single file
    // and take another plural form.
    for (std::uint64_t key = 0; key < 5; ++key) five.push_back(entry_of(key, 0));
    const std::vector<CachedSelection> pages(5, SelectionSummary{0, 0});
    std::vector<CachedSelection> three_pages = pages;
    three_pages[0] = SelectionSummary{3, 0};
    EXPECT_TRUE(totals_text(five, three_pages).starts_with("5 файлов \u00b7 3 страницы \u00b7 "))
        << totals_text(five, three_pages);
    i18n::set_current_language(i18n::english());
    EXPECT_EQ(attention_text(1), "1 file needs attention");
    EXPECT_EQ(attention_text(2), "2 files need attention");
}

TEST(CombineGridDrop, GroupsTargetsAndLabels) {
    // A file, an expanded file of four pages, then a file.
    const std::vector<CardPlace> cards = {
        {0, false, 0, 0}, {1, true, 0, 4}, {1, true, 1, 4},
        {1, true, 2, 4},  {1, true, 3, 4}, {2, false, 0, 0},
    };
    // The expanded pages wrapping after the third card get one background per row.
    EXPECT_EQ(page_card_runs(cards, 0, 3), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}}));
    // The range is half-open but the run names its first and last card, both included. Cards 3 to
    // 5 are looked at, card 5 is a file that is not expanded, so the run ends at 4.
    EXPECT_EQ(page_card_runs(cards, 3, 6), (std::vector<std::pair<std::size_t, std::size_t>>{{3, 4}}));

    struct Case {
        std::uint64_t insertion;
        std::size_t target;
    };
    const Case targets[] = {
        {0, 0}, {1, 1},  // before the expanded file's first page
        {2, 1},          // position 1 of 4: its first half
        {3, 2}, {4, 2},  // its second half: after it
        {5, 2}, {6, 3},  // past the last card
    };
    // The insertion counts gaps between cards and the target counts gaps between the three files.
    // Gap 5 lies before card 5, which is file 2, so it gives 2; gap 6 lies after the last card and
    // gives 3.
    for (const Case& c : targets)
        EXPECT_EQ(file_drop_target(cards, c.insertion, 3), c.target) << c.insertion;

    EXPECT_EQ(dragged_pages_label(true, 5), "5 pages");
    EXPECT_EQ(dragged_pages_label(false, 5), "1 page");
    EXPECT_EQ(dragged_files_label(true, 3), "3 files");
    EXPECT_EQ(dragged_files_label(true, 1), "1 file");
    EXPECT_EQ(dragged_files_label(false, 3), "1 file");
    // Counts take the language's plural forms.
    i18n::set_current_language(*i18n::find_language("ru"));
    EXPECT_EQ(dragged_pages_label(true, 5), "5 страниц");
    EXPECT_EQ(dragged_pages_label(true, 3), "3 страницы");
    EXPECT_EQ(dragged_files_label(true, 2), "2 файла");
    // With the flag false the count passed in is ignored, and the plural form follows the 1 that
    // is shown rather than the 2.
    EXPECT_EQ(dragged_files_label(false, 2), "1 файл");
    i18n::set_current_language(i18n::english());
}

}  // namespace
}  // namespace folionix::ui::combine
