// The user's own stamps in the Stamps tool group, drawn in headless frames: a row chooses its
// stamp as the tool, and its menu deletes it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/menus/custom_stamp_rows.hpp"

namespace folionix::ui {
namespace {

class CustomStampRows : public ::testing::Test {
  protected:
    CustomStampRows() {
        folionix::testing::create_headless_toolkit(ImVec2(600, 400));
        for (const char* name : {"Seal", "Paid"}) {
            app_.settings.custom_stamps.push_back(
                {"My stamps", name, "seal.png", 0, std::make_shared<const std::vector<std::uint8_t>>(3, 1)});
        }
    }
    ~CustomStampRows() override { ImGui::DestroyContext(); }

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.1f;
        io.MousePos = pointer_;
        io.MouseDown[1] = right_down_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("stamps-test");
        menus::custom_stamps_section(app_);
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    static const WidgetNode* find(const WidgetTree& tree, std::string_view label) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label) return &node;
        return nullptr;
    }

    App app_;
    ImVec2 pointer_{-1, -1};
    bool right_down_ = false;
};

TEST_F(CustomStampRows, ARowChoosesItsStampAndItsMenuDeletesIt) {
    WidgetTree tree = frame();
    // The create button is a plain pill under the rows, not a row of its own.
    const WidgetNode* create = find(tree, "Create custom stamp…");
    ASSERT_TRUE(create && create->bounds);
    EXPECT_EQ(create->role, "Button");
    EXPECT_EQ(create->bounds->y1 - create->bounds->y0, 28);
    EXPECT_LT(create->bounds->x1 - create->bounds->x0, find(tree, "Seal")->bounds->x1 - find(tree, "Seal")->bounds->x0);
    // Under the section's heading, the category once, then its stamps by name.
    EXPECT_TRUE(find(tree, "CUSTOM"));
    EXPECT_TRUE(find(tree, "My stamps"));
    const WidgetNode* paid = find(tree, "Paid");
    ASSERT_NE(paid, nullptr);
    frame({{WidgetAction::Click, paid->id}});
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::CustomStamp);
    EXPECT_EQ(app_.quick_tool.index, 1u);

    // A secondary click on the first row opens its menu.
    tree = frame();
    const WidgetRect at = *find(tree, "Seal")->bounds;
    pointer_ = ImVec2(static_cast<float>((at.x0 + at.x1) / 2), static_cast<float>((at.y0 + at.y1) / 2));
    frame();
    right_down_ = true;
    frame();
    right_down_ = false;
    frame();
    tree = frame();
    const WidgetNode* remove = find(tree, "Delete stamp");
    ASSERT_NE(remove, nullptr);
    frame({{WidgetAction::Click, remove->id}});
    ASSERT_EQ(app_.settings.custom_stamps.size(), 1u);
    EXPECT_EQ(app_.settings.custom_stamps[0].name, "Paid");
    // The chosen index would now name another stamp: the tool goes back to Select.
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::Select);
}

}  // namespace
}  // namespace folionix::ui
