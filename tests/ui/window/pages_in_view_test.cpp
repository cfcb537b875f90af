// The window hands the session the pages its front tab's view showed, so that a large form's
// fields there are made before the rest; a tab behind it shows no page but its current one.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "frame_support.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

std::uint64_t add_document(App& app, int pages) {
    const cos::SharedBuffer bytes = engine::testing::build_fixture({.pages = pages});
    auto doc = engine::Engine::open(app.engine.open_options(), "pages.pdf", std::nullopt, bytes,
                                    std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// The view of the tab's document as the drawing pass leaves it, showing these pages.
void view_showing(App& app, std::uint64_t document, std::set<std::uint64_t> pages) {
    auto& slot = app.tab_views[document];
    slot = std::make_unique<canvas::TabView>();
    slot->tab.visible_pages = std::move(pages);
}

TEST(PagesInView, TheFrontTabsViewIsHandedOverNearestTheShownPageFirst) {
    App app;
    const std::uint64_t behind = add_document(app, 6);
    const std::uint64_t front = add_document(app, 6);
    ASSERT_EQ(app.tabs.size(), 2u);
    ASSERT_EQ(app.current_tab()->document_id, front);
    view_showing(app, behind, {0, 1});
    view_showing(app, front, {1, 2, 3, 4});
    app.tabs[0].current_page = 1;
    app.tabs[1].current_page = 3;
    testing::step(app, 1);
    EXPECT_EQ(app.engine.find(front)->shown_page, 3u);
    EXPECT_EQ(app.engine.find(front)->pages_in_view, (std::vector<std::uint64_t>{3, 2, 4, 1}));
    EXPECT_EQ(app.engine.find(behind)->pages_in_view, std::vector<std::uint64_t>{1});
}

}  // namespace
}  // namespace folionix::ui
