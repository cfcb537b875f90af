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

}  // namespace
}  // namespace folionix::ui::panels
