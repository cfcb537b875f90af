/*
 * Draws the bookmark options menu in headless frames and checks which items appear and what
 * choosing them leaves in the slots. The offer decides the items, and the slots carry the choice
 * back.
 */
#include <gtest/gtest.h>

#include "bar_frames.hpp"
#include "ui/window/page_view/bars/bookmark_options_menu.hpp"

namespace folionix::ui::panels {
namespace {

class BookmarkMenuFrames : public folionix::testing::BarFrames {
  protected:
    // The lambda reads the members through this on every frame, so a test changes the menu by
    // assigning offer before the next frame.
    BookmarkMenuFrames() { body = [this] { bookmark_options_menu(offer, slots); }; }

    BookmarkMenuOffer offer;
    BookmarkMenuSlots slots;
};

TEST_F(BookmarkMenuFrames, ShowsOnlyWhatTheDocumentOffers) {
    // The first argument brings the item that builds bookmarks from structure, the second the
    // three that expand or collapse.
    offer = bookmark_menu_offer(false, true);
    WidgetTree tree = frame();
    EXPECT_EQ(node(tree, "New bookmarks from structure"), nullptr);
    EXPECT_NE(node(tree, "Expand all bookmarks"), nullptr);
    EXPECT_NE(node(tree, "Expand top-level bookmarks"), nullptr);
    EXPECT_NE(node(tree, "Collapse all bookmarks"), nullptr);

    offer = bookmark_menu_offer(true, false);
    tree = frame();
    EXPECT_NE(node(tree, "New bookmarks from structure"), nullptr);
    EXPECT_EQ(node(tree, "Collapse all bookmarks"), nullptr);
}

TEST_F(BookmarkMenuFrames, ItemsFillThePanelsSlots) {
    offer = bookmark_menu_offer(true, true);
    click("New bookmarks from structure");
    click("New bookmarks from structure");
    EXPECT_TRUE(slots.from_structure) << "one request, however often chosen";
    const struct {
        const char* label;
        std::uint64_t depth;
    } items[] = {{"Expand all bookmarks", expand_every_level},
                 {"Expand top-level bookmarks", 1},
                 {"Collapse all bookmarks", 0}};
    for (const auto& item : items) {
        // Emptied before each click so that a depth left by the previous item cannot satisfy the
        // check.
        slots.expand.reset();
        click(item.label);
        EXPECT_EQ(slots.expand, item.depth) << item.label;
    }
}

}  // namespace
}  // namespace folionix::ui::panels
