#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/panels/panel_rows.hpp"

namespace folionix::ui::panels {
namespace {

TEST(PanelRows, BookmarkMenuOffersWhatTheDocumentSupports) {
    EXPECT_FALSE(bookmark_menu_offer(false, false).any());
    const BookmarkMenuOffer only_expand = bookmark_menu_offer(false, true);
    EXPECT_FALSE(only_expand.from_structure);
    EXPECT_TRUE(only_expand.expand);
    const BookmarkMenuOffer only_structure = bookmark_menu_offer(true, false);
    EXPECT_TRUE(only_structure.from_structure);
    EXPECT_FALSE(only_structure.expand);
}

TEST(PanelRows, TagLabelsPreferANonEmptyTitle) {
    EXPECT_EQ(tag_row_label("P", std::nullopt, 12), "P \u00b7 12");
    EXPECT_EQ(tag_row_label("Figure", std::string(), 7), "Figure \u00b7 7");
    EXPECT_EQ(tag_row_label("H1", std::string("Introduction"), 4000000000u),
              "Introduction \u00b7 4000000000");
}

TEST(PanelRows, CombineWidthsStoreVisibleColumnsAfterTheFirstByKind) {
    const CombineWidths saved{10, 20, 30, 40, 50};
    const std::vector<std::uint8_t> order{3, 0, 4, 1, 2, 0};
    const struct {
        const char* what;
        std::vector<float> visible;
        CombineWidths expected;
    } cases[] = {
        {"one visible column keeps the saved widths", {111}, saved},
        {"two columns: the second at kind 3", {111, 99}, {10, 20, 30, 99, 50}},
        {"seven columns: only columns 2 to 6 are stored",
         {111, 1, 2, 3, 4, 5, 6},
         {2, 4, 5, 1, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored_column_widths(saved, order, c.visible), c.expected) << c.what;
    }
    // A kind out of range is skipped rather than written past the widths.
    const std::vector<std::uint8_t> odd{9};
    EXPECT_EQ(stored_column_widths(saved, odd, std::vector<float>{1, 2}), saved);
}

TEST(PanelRows, CombineRowNamesFallBackToTheFileName) {
    const std::vector<std::optional<std::string>> names{std::string("Cover"), std::nullopt};
    EXPECT_EQ(combine_row_name(0, names, "a.pdf"), "Cover");
    EXPECT_EQ(combine_row_name(1, names, "b.pdf"), "b.pdf");
    EXPECT_EQ(combine_row_name(2, names, "c.pdf"), "c.pdf");
}

}  // namespace
}  // namespace folionix::ui::panels
