#include <gtest/gtest.h>
#include <imgui.h>

#include "frame_support.hpp"
#include "settings/settings_json.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/window/document_view.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/drawing.hpp"

namespace folionix::ui {
namespace {

// The toolkit without a window: a context with a built font atlas draws into nothing.
class Headless : public ::testing::Test {
protected:
    Headless() {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
    }
    ~Headless() override { ImGui::DestroyContext(); }

    WindowCommands frame(App& app) {
        time_ += 0.1;
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        FrameInput input;
        input.time = time_;
        WindowCommands commands;
        app.update(input, commands);
        app.ui(input, commands);
        ImGui::Render();
        return commands;
    }

    double time_ = 0;
};

TEST_F(Headless, FirstFrameDrawsNothingAndTheTitleIsSentOnlyWhenItChanges) {
    App app;
    WindowCommands first = frame(app);
    EXPECT_TRUE(first.repaint);
    EXPECT_FALSE(first.title);
    EXPECT_EQ(frame(app).title, "Quib");
    EXPECT_FALSE(frame(app).title);

    app.new_documents->push({"report.pdf", testing::one_page_pdf()});
    EXPECT_EQ(frame(app).title, "report.pdf — Quib Pro");
    // Another tab with the same file name: switching sends nothing.
    app.new_documents->push({"report.pdf", testing::one_page_pdf()});
    frame(app);
    app.active_tab = 0;
    EXPECT_FALSE(frame(app).title);
    app.close_tab(1);
    app.close_tab(0);
    EXPECT_EQ(frame(app).title, "Quib");
}

// The inspector counts the pages of the shown document in the plural the number asks for.
TEST_F(Headless, InspectorCountsPagesInTheRightNumber) {
    App app;
    frame(app);
    app.new_documents->push({"one.pdf", testing::one_page_pdf()});
    frame(app);
    widgets::registry().begin_frame();
    frame(app);
    const WidgetTree tree = widgets::registry().end_frame();
    bool counted = false;
    for (const auto& [id, node] : tree.nodes) {
        counted = counted || node.label == "1 page";
        EXPECT_NE(node.label, "1 pages");
    }
    EXPECT_TRUE(counted);
}

TEST_F(Headless, DecorationsFollowTheSystemTitleBarOnlyWithACustomFrame) {
    App plain;
    plain.settings.system_title_bar = true;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame(plain).decorations);

    App app;
    app.custom_frame = std::pair<std::string, std::string>{"", ""};
    frame(app);
    EXPECT_FALSE(frame(app).decorations);  // unknown and no system title bar: nothing sent
    EXPECT_EQ(app.decorations_applied, 1);
    app.settings.system_title_bar = true;
    EXPECT_EQ(frame(app).decorations, true);
    EXPECT_EQ(app.decorations_applied, 0);
    EXPECT_FALSE(frame(app).decorations);
}

TEST_F(Headless, PaletteDrawsWhileOpenAndKeepsItsQuery) {
    App app;
    frame(app);
    app.palette_open = true;
    app.palette_query = "close";
    frame(app);
    EXPECT_TRUE(app.palette_area);
    EXPECT_TRUE(app.palette_open);
    EXPECT_EQ(app.palette_query, "close");
    app.palette_open = false;
    frame(app);
    EXPECT_FALSE(app.palette_area);
}

TEST(SaveHook, KeepsTheLastNormalPlacementWhileMinimised) {
    App app;
    app.settings.theme = settings::ThemePreference::Dark;
    settings::AppStorage storage;
    app.save(storage, /*minimised=*/true);
    EXPECT_FALSE(storage.get(settings::kWindowKey));  // never seen a normal placement
    EXPECT_EQ(storage.get(settings::kSettingsKey), settings::settings_json(app));

    storage.set(settings::kWindowKey, "10 20 1440 920");
    app.save(storage, false);
    storage.set(settings::kWindowKey, "0 0 1 1");  // what a minimised window reports
    app.save(storage, true);
    EXPECT_EQ(storage.get(settings::kWindowKey), "10 20 1440 920");
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui {
namespace {

std::vector<std::uintptr_t> released;
std::uintptr_t fake_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) { return 1; }
void fake_release(std::uintptr_t id) { released.push_back(id); }

TEST_F(Headless, PageViewKeepsImagesOnlyNearTheShownPages) {
    FOLIONIX_REQUIRE_CORPUS();
    canvas::set_texture_hooks({fake_upload, fake_release});
    released.clear();
    App app;
    app.settings.docking_left_open = false;
    app.new_documents->push({"boxes.pdf", testing::corpus_bytes("pages/boxes.pdf")});
    frame(app);
    frame(app);
    ASSERT_EQ(app.tabs.size(), 1u);
    canvas::PageView& view = canvas::page_view_for(app, app.tabs[0].document_id);
    for (std::uint64_t page = 0; page < 8; ++page) view.textures[page] = {100 + page, 10, 10, 0};
    frame(app);
    // The first page or two are in view: they and two neighbours keep their images.
    ASSERT_FALSE(view.textures.empty());
    EXPECT_EQ(view.textures.begin()->first, 0u);
    const std::uint64_t last_kept = view.textures.rbegin()->first;
    EXPECT_LE(last_kept, 4u);
    EXPECT_EQ(released.size(), 7 - last_kept);
    EXPECT_EQ(released.front(), 100 + last_kept + 1);
    app.close_tab(0);
    EXPECT_EQ(released.size(), 8u);  // closing the tab frees the rest
    canvas::set_texture_hooks({});
}

TEST(PageLayout, ColumnOfPagesAndTheOnesInView) {
    const std::vector<std::pair<float, float>> sizes = {{100, 200}, {100, 100}, {100, 300}};
    const canvas::ColumnLayout layout = canvas::column_layout(sizes, 2);
    EXPECT_EQ(layout.tops, (std::vector<float>{20, 20 + 400 + 14, 20 + 400 + 14 + 200 + 14}));
    EXPECT_FLOAT_EQ(layout.total_height, 20 + 400 + 14 + 200 + 14 + 600 + 20);
    struct Case {
        float top, bottom;
        std::vector<std::uint64_t> pages;
    };
    const Case cases[] = {
        {0, 10, {}},           // the top margin only
        {0, 21, {0}},
        {419, 435, {0, 1}},    // the end of page 0 and the start of page 1
        {425, 433, {}},        // the gap between them
        {700, 5000, {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas::visible_pages(layout, sizes, 2, c.top, c.bottom), c.pages) << c.top;
    }
    EXPECT_TRUE(canvas::column_layout({}, 1).tops.empty());
}

}  // namespace
}  // namespace folionix::ui
