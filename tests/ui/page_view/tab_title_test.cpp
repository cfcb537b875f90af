#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/page_display_menu.hpp"
#include "ui/canvas/tab_title.hpp"

namespace folionix::ui {
namespace {

TEST(TabTitle, LongTitlesAreCutByCharacters) {
    const std::string exact(28, 'a');
    EXPECT_EQ(shorten_tab_title(exact), exact);
    EXPECT_EQ(shorten_tab_title(exact + "b"), std::string(27, 'a') + "\u2026");
    // Characters, not bytes: 28 two-byte letters stay whole.
    std::string umlauts;
    for (int i = 0; i < 28; ++i)
        umlauts += "\u00e4";
    EXPECT_EQ(shorten_tab_title(umlauts), umlauts);
    EXPECT_EQ(shorten_tab_title(umlauts + "x").size(), 27 * 2 + 3u);
    EXPECT_EQ(shorten_tab_title(""), "");

    const auto bytes = [](std::string_view text) { return float(text.size()); };
    EXPECT_EQ(tab_title_width(exact, bytes), 28 + 64);
    EXPECT_EQ(tab_title_width(exact + "b", bytes), 27 + 3 + 64);
}

TEST(PageDisplayMenu, ItemsMirrorTheTab) {
    DocumentTab tab;
    tab.two_page = false;
    const auto items = chrome::page_display_items(tab);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].label, "Single page");
    EXPECT_TRUE(items[1].selected);
    EXPECT_FALSE(items[2].selected);
    EXPECT_FALSE(items[4].enabled);
}

}  // namespace
}  // namespace folionix::ui
