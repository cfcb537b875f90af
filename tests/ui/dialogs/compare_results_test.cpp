// What a comparison shows: which words are marked on which file and in which colour, visual
// regions only where no word is marked, the list rows and the legend counts.
#include <gtest/gtest.h>

#include "i18n/language.hpp"
#include "i18n/plural_rules.hpp"
#include "ui/compare/compare_results.hpp"

namespace folionix::ui::compare {
namespace {

using folionix::compare::Change;
using folionix::compare::ChangeKind;

Change change(ChangeKind kind, std::string old_text, std::string new_text, folionix::compare::Box old_box,
              folionix::compare::Box new_box, std::uint32_t page = 0) {
    Change c;
    c.kind = kind;
    c.old_side.text = std::move(old_text);
    c.new_side.text = std::move(new_text);
    if (kind != ChangeKind::Inserted) c.old_side.boxes = {old_box};
    if (kind != ChangeKind::Deleted) c.new_side.boxes = {new_box};
    c.old_side.page = c.new_side.page = page;
    return c;
}

TEST(CompareResults, MarksEachFileWithItsOwnWordsAndVisualRegionsOnlyWhereNoWordIs) {
    const std::vector<Change> changes = {
        change(ChangeKind::Replaced, "Potato", "Salad", {10, 10, 50, 20}, {10, 10, 40, 20}),
        change(ChangeKind::Inserted, "", "new", {}, {60, 10, 80, 20}),
        change(ChangeKind::Deleted, "gone", "", {90, 10, 110, 20}, {}),
    };
    const std::vector<engine::VisualDifference> visual = {
        {0, {40, 20, 45, 30}},    // touches the replacement's corner on the new file
        {1, {10, 10, 40, 20}},    // the same place on another page
        {0, {200, 200, 210, 210}},
    };
    const auto on_new = new_file_highlights(changes, visual);
    ASSERT_EQ(on_new.size(), 4u);
    EXPECT_EQ(on_new[0].rgba, kReplacedColour);
    EXPECT_EQ(on_new[1].rgba, kInsertedColour);
    EXPECT_EQ(on_new[2].page, 1u);
    EXPECT_EQ(on_new[2].rgba, kVisualColour);
    EXPECT_EQ(on_new[3].rect.x0, 200);

    // The old file has no place for inserted words; its replaced word is wider, so the touching
    // region overlaps it there too.
    const auto on_old = old_file_highlights(changes, visual);
    ASSERT_EQ(on_old.size(), 4u);
    EXPECT_EQ(on_old[0].rgba, kReplacedColour);
    EXPECT_EQ(on_old[1].rgba, kDeletedColour);
    EXPECT_EQ(on_old[1].rect.x0, 90);
    EXPECT_EQ(on_old[2].page, 1u);
    EXPECT_EQ(on_old[3].rect.x0, 200);

    EXPECT_EQ(legend_counts(changes, visual.size()), (std::array<std::uint64_t, 4>{1, 1, 1, 3}));
}

TEST(CompareResults, RowsAndCounts) {
    EXPECT_EQ(difference_row_text(change(ChangeKind::Inserted, "", "new", {}, {})), "+ \"new\"");
    EXPECT_EQ(difference_row_text(change(ChangeKind::Deleted, "gone", "", {}, {})),
              "\u2212 \"gone\"");
    EXPECT_EQ(difference_row_text(change(ChangeKind::Replaced, "Potato", "Salad", {}, {})),
              "\"Potato\" \u2192 \"Salad\"");
    EXPECT_EQ(differences_found(0), "The text is the same");
    EXPECT_EQ(differences_found(1), "1 difference found");
    EXPECT_EQ(differences_found(12), "12 differences found");
    // #3372f2 with red in the lowest byte.
    EXPECT_EQ(kind_colour(ChangeKind::Replaced) & 0xff, 0x33u);
    EXPECT_EQ((kind_colour(ChangeKind::Replaced) >> 16) & 0xff, 0xf2u);
}

// The count's sentence is one of three fixed ones, never the catalogue's plural forms.
TEST(CompareResults, TheCountTakesItsThreeFixedSentences) {
    static const i18n::Language czech{
        "cs", "cs",
        "@plural\t{n} difference found|{n} differences found\tc0 {n}|c1 {n}|c2 {n}\n"
        "\t1 difference found\tjeden\n"
        "\t{n} differences found\trozdilu {n}\n",
        i18n::plural_cs, false};
    i18n::set_current_language(czech);
    EXPECT_EQ(differences_found(0), "The text is the same");
    EXPECT_EQ(differences_found(1), "jeden");
    EXPECT_EQ(differences_found(3), "rozdilu 3");
    EXPECT_EQ(differences_found(12), "rozdilu 12");
    i18n::set_current_language(i18n::english());
}

}  // namespace
}  // namespace folionix::ui::compare
