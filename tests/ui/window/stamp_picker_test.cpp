// The built-in stamps of the Stamps tool group, drawn in headless frames: the categories in
// their order, and a row choosing its stamp as the tool.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/panels/stamp_picker.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/menus/stamp_picker_rows.hpp"

namespace folionix::ui {
namespace {

TEST(StampPickerRules, CategoriesListTheirStampsInOrder) {
    using panels::StampCategory;
    EXPECT_EQ(panels::stamps_in(StampCategory::Dynamic),
              (std::vector<std::uint8_t>{17, 18, 19, 20, 21}));
    EXPECT_EQ(panels::stamps_in(StampCategory::SignHere),
              (std::vector<std::uint8_t>{12, 13, 14, 15, 16}));
    EXPECT_EQ(panels::stamps_in(StampCategory::StandardBusiness).size(), 12u);
    // Two labels are shared; only the category tells them apart.
    EXPECT_EQ(panels::stamp_look(0).label, panels::stamp_look(17).label);
    EXPECT_EQ(panels::stamp_look(2).label, panels::stamp_look(18).label);
    EXPECT_EQ(panels::stamp_look(15).label, "SIGN HERE");
    EXPECT_EQ(panels::stamp_look(15).rgb, 0xd8590cu);
}

class StampPicker : public ::testing::Test {
  protected:
    StampPicker() { folionix::testing::create_headless_toolkit(ImVec2(600, 1400)); }
    ~StampPicker() override { ImGui::DestroyContext(); }

    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(260, 1400));
        ImGui::Begin("stamp-picker-test");
        menus::stamp_picker(app_);
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // The rows with `label`, top to bottom.
    static std::vector<const WidgetNode*> rows(const WidgetTree& tree, std::string_view label) {
        std::vector<const WidgetNode*> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.bounds) found.push_back(&node);
        std::ranges::sort(found, {}, [](const WidgetNode* n) { return n->bounds->y0; });
        return found;
    }

    static bool chosen(const WidgetNode* row) { return row->selected.value_or(false); }

    App app_;
};

TEST_F(StampPicker, HeadingsComeInOrderAndARowMakesItsStampTheTool) {
    WidgetTree tree = frame();
    const float dynamic = rows(tree, "Dynamic").at(0)->bounds->y0;
    const float sign = rows(tree, "Sign Here").at(0)->bounds->y0;
    const float business = rows(tree, "Standard Business").at(0)->bounds->y0;
    EXPECT_LT(dynamic, sign);
    EXPECT_LT(sign, business);

    frame({{WidgetAction::Click, rows(tree, "SIGN HERE").at(0)->id}});
    EXPECT_EQ(app_.quick_tool, (settings::QuickTool{settings::QuickTool::Kind::Stamp, 15, 0}));
    tree = frame();
    EXPECT_TRUE(chosen(rows(tree, "SIGN HERE").at(0)));
    // The dynamic APPROVED comes first and is a stamp of its own.
    const std::vector<const WidgetNode*> approved = rows(tree, "APPROVED");
    ASSERT_EQ(approved.size(), 2u);
    EXPECT_FALSE(chosen(approved[0]) || chosen(approved[1]));
    frame({{WidgetAction::Click, approved[0]->id}});
    EXPECT_EQ(app_.quick_tool.sub, 17);
    tree = frame();
    EXPECT_FALSE(chosen(rows(tree, "SIGN HERE").at(0)));
    EXPECT_TRUE(chosen(rows(tree, "APPROVED").at(0)));
    EXPECT_FALSE(chosen(rows(tree, "APPROVED").at(1))) << "the business APPROVED is another stamp";
    EXPECT_EQ(rows(tree, "Create custom stamp…").size(), 1u) << "the user's stamps follow";
}

}  // namespace
}  // namespace folionix::ui
