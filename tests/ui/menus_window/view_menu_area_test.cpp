// The main menu's bodies and the View menu's Side panels list in their scroll areas, driven by the
// pointer in headless frames as a user drives them.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>
#include <string_view>
#include <vector>

#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/frame/title_area.hpp"

namespace folionix::ui {
namespace {

class ViewMenuArea : public ::testing::Test {
  protected:
    ViewMenuArea() { folionix::testing::create_headless_toolkit(ImVec2(1200, 900)); }
    ~ViewMenuArea() override { ImGui::DestroyContext(); }

    void set_screen(float height) {
        screen_ = height;
        ImGui::GetIO().DisplaySize = ImVec2(1200, height);
    }

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer_;
        io.MouseDown[0] = down_;
        io.DeltaTime = 0.1f;
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1200, screen_));
        widgets::begin_window("##view-menu-test");
        chrome::main_menu_row(app_, 0);
        widgets::end_window();
        ImGui::Render();
        tree_ = widgets::registry().end_frame();
        return tree_;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // The menu entry or row with this label ("Edit" is a toolbar tab too).
    const WidgetNode* find(std::string_view label) const {
        for (const auto& [id, node] : tree_.nodes)
            if (node.label == label && node.bounds && (node.role == "Menu" || node.role == "MenuItem"))
                return &node;
        for (const auto& [id, node] : tree_.nodes)
            if (node.label == label && node.bounds) return &node;
        return nullptr;
    }
    void point_at(std::string_view label) {
        const WidgetNode* node = find(label);
        ASSERT_NE(node, nullptr) << "nothing labelled " << label;
        pointer_ = ImVec2(static_cast<float>((node->bounds->x0 + node->bounds->x1) / 2),
                          static_cast<float>((node->bounds->y0 + node->bounds->y1) / 2));
        frames(3);
    }
    // A press and release of the primary button where the pointer rests.
    void press() {
        down_ = true;
        frame();
        down_ = false;
        frames(2);
    }
    void open_menu(std::string_view title) {
        frame();
        const WidgetNode* menu = find("Menu");
        ASSERT_NE(menu, nullptr);
        frame({{WidgetAction::Click, menu->id}});
        frames(2);
        point_at(title);
        // The entry opens on hover once the pointer has rested on it; a press opens it otherwise.
        const WidgetNode* entry = find(title);
        if (entry != nullptr && entry->children.empty()) press();
    }
    bool menus_open() const {
        for (const auto& [id, node] : tree_.nodes)
            if (node.role == "MenuItem") return true;
        return false;
    }

    App app_;
    WidgetTree tree_;
    float screen_ = 900;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    bool down_ = false;
};

// In a short window each long body of the main menu scrolls inside its own area, held to the
// window's height less 24, while the menu around it stays still.
TEST_F(ViewMenuArea, TheBodyScrollsInAnAreaHeldToTheWindow) {
    set_screen(260);
    for (std::string_view title : {"View", "File"}) {
        SCOPED_TRACE(std::string(title));
        open_menu(title);
        const WidgetNode* menu = find(title);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->children.size(), 1u) << "the rows sit inside one area";
        const WidgetNode& area = tree_.nodes.at(menu->children.front());
        EXPECT_EQ(area.role, "Group");
        ASSERT_TRUE(area.bounds);
        EXPECT_LE(area.bounds->y1 - area.bounds->y0, 236);
        EXPECT_GT(area.bounds->y1 - area.bounds->y0, 100);
        const ImGuiWindow* scrolled = ImGui::FindWindowByID(static_cast<ImGuiID>(area.id));
        ASSERT_NE(scrolled, nullptr);
        EXPECT_GT(scrolled->ScrollMax.y, 0) << "the lower rows are reached by scrolling the area";
        EXPECT_EQ(scrolled->ParentWindow->ScrollMax.y, 0) << "the menu itself does not scroll";
        ImGui::ClosePopupToLevel(0, false);
        frames(2);
    }
}

// A pointer click on a row inside the area closes every menu, as a row outside one does;
// the Side panels list opens on hover alone.
TEST_F(ViewMenuArea, APickInsideTheAreaClosesTheMenus) {
    struct Case {
        std::string_view menu;
        std::vector<std::string_view> hovered;  // submenus opened on the way
        std::string_view row;
        bool bookmarks_shown;
    };
    const Case cases[] = {
        {"Edit", {}, "Preferences…", false},
        {"View", {}, "Reset panel layout", false},
        {"View", {"Side panels"}, "Bookmarks", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row));
        app_.settings.docking_right = settings::SidePanel::Comments;
        open_menu(c.menu);
        for (std::string_view submenu : c.hovered) point_at(submenu);
        point_at(c.row);
        ASSERT_TRUE(menus_open());
        press();
        EXPECT_FALSE(menus_open()) << "the menus stay open after " << c.row;
        EXPECT_EQ(app_.settings.docking_right == settings::SidePanel::Bookmarks, c.bookmarks_shown);
    }
}

// Choosing "Fit visible" ends the menu's drawing for that frame: the rows after it are absent.
TEST_F(ViewMenuArea, FitVisibleStopsTheMenuForTheFrame) {
    auto document = engine::Engine::open(app_.engine.open_options(), "pages.pdf", std::nullopt,
                                         engine::testing::build_fixture({}), std::nullopt);
    ASSERT_TRUE(document);
    app_.install_document(std::move(*document));
    open_menu("View");
    const WidgetNode* fit = find("Fit visible");
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(find("Zoom in"), nullptr);
    frame({{WidgetAction::Click, fit->id}});
    EXPECT_NE(find("Fit to height"), nullptr) << "the rows before it are drawn";
    EXPECT_EQ(find("Zoom in"), nullptr) << "the rows after it are not";
    frames(2);
    EXPECT_FALSE(menus_open());
}

}  // namespace
}  // namespace folionix::ui
