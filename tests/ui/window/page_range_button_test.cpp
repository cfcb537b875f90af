// The organise panel's page-set button in whole headless frames: its mark is the icon set's
// chevron, read back from the frame's draw commands.
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/drawn_images.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/window/app.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui {
namespace {

// Opens a three-page document in a whole App, shows its organise panel and measures the chevron
// drawn there against the button's bounds. The fixture installs its own icon textures as the
// window icons, so the test can ask them for the same texture and pick out its quads by number.
// Each frame replaces tree_, so node pointers must be taken after the last frame.
std::uintptr_t numbered_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
    // The first number is 901 and no number comes twice in a run, so a texture number stands for a
    // single upload.
    static std::uintptr_t next = 900;
    return ++next;
}
void no_release(std::uintptr_t) {}

class PageRangeButton : public ::testing::Test {
  protected:
    PageRangeButton()
        : icons_(icons::icon_set(), {icons::rasterise_icon, numbered_upload, no_release}) {}
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        icons::set_window_icons(&icons_);
    }
    void TearDown() override {
        // The window icons point into this fixture, so the pointer is cleared before icons_ is
        // destroyed with it.
        icons::set_window_icons(nullptr);
        ImGui::DestroyContext();
    }
    void frame() { tree_ = folionix::testing::app_frame(app_, time_, {}); }

    icons::IconTextures icons_;
    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(PageRangeButton, TheMenuButtonShowsTheIconSetsChevronDown) {
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    app_.opening.new_documents->push({"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
    frame();
    frame();
    ASSERT_NE(app_.current_document(), nullptr);
    app_.open_tool_panel("organize");
    for (int i = 0; i < 3; ++i) frame();

    const WidgetNode* button = nullptr;
    // Nodes without bounds are passed over, because the centre checks below dereference the
    // bounds.
    for (const auto& [id, n] : tree_.nodes)
        if (n.label == "Select pages" && n.bounds) button = &n;
    ASSERT_NE(button, nullptr) << "the page-set button";
    // A 26-point icon button paints its icon 13 points square in its middle.
    const std::vector<folionix::testing::Quad> marks =
        folionix::testing::images_of(icons_.texture("chevron-down", 13));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].max.x - marks[0].min.x, 13, 0.01);
    EXPECT_NEAR((marks[0].min.x + marks[0].max.x) / 2, (button->bounds->x0 + button->bounds->x1) / 2,
                1.0);
    EXPECT_NEAR((marks[0].min.y + marks[0].max.y) / 2, (button->bounds->y0 + button->bounds->y1) / 2,
                1.0);
}

}  // namespace
}  // namespace folionix::ui
