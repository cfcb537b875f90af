#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/panels/panel_rows.hpp"

namespace folionix::ui::panels {
namespace {

TEST(PanelRows, BookmarkMenuOffersWhatTheDocumentSupports) {
    // New bookmarks are offered wherever bookmarks may be changed, so an editable document
    // always has a menu; a locked one would refuse the edit the item asks for.
    const struct {
        bool editing, bookmarks;
        bool from_structure, expand;
    } cases[] = {
        {true, false, true, false},
        {true, true, true, true},
        {false, false, false, false},
        {false, true, false, true},
    };
    for (const auto& c : cases) {
        const BookmarkMenuOffer offer = bookmark_menu_offer(c.editing, c.bookmarks);
        const std::string row = fmt::format("{} {}", c.editing, c.bookmarks);
        EXPECT_EQ(offer.from_structure, c.from_structure) << row;
        EXPECT_EQ(offer.expand, c.expand) << row;
        EXPECT_EQ(offer.any(), c.from_structure || c.expand) << row;
    }
}

TEST(PanelRows, TagLabelsPreferANonEmptyTitle) {
    EXPECT_EQ(tag_row_label("P", std::nullopt, 12), "P \u00b7 12");
    EXPECT_EQ(tag_row_label("Figure", std::string(), 7), "Figure \u00b7 7");
    EXPECT_EQ(tag_row_label("H1", std::string("Introduction"), 4000000000u),
              "Introduction \u00b7 4000000000");
}

}  // namespace
}  // namespace folionix::ui::panels
