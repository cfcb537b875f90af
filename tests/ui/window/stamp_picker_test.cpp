// The built-in stamps of the Stamps tool group, drawn in headless frames: the categories in
// their order, and a row choosing its stamp as the tool.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/panels/stamp_picker.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/menus/stamp_picker_rows.hpp"

namespace folionix::ui {
namespace {

// The numbers are the ones a chosen row stores as the tool's sub, so 15 and 17 mean the same
// stamps here as in the frame tests below.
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

    // Actions go to the registry before the picker is drawn, so a click takes effect during that
    // same frame. The tests then draw another frame before they read which row is chosen.
    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        // ImGui works out hovering and presses in NewFrame from these fields, so they are written
        // before it; it also needs a time step above zero.
        ImGui::GetIO().MousePos = pointer_;
        ImGui::GetIO().MouseDown[0] = held_;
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

    // The rows with `label`, top to bottom; with `any_role` the headings too.
    static std::vector<const WidgetNode*> rows(const WidgetTree& tree, std::string_view label,
                                               bool any_role = false) {
        // The pointers lead into the caller's tree and hold only while that tree lives and is not
        // reassigned.
        std::vector<const WidgetNode*> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.bounds &&
                (any_role || node.role == "ListItem" || node.role == "Button"))
                found.push_back(&node);
        std::ranges::sort(found, {}, [](const WidgetNode* n) { return n->bounds->y0; });
        return found;
    }

    static bool chosen(const WidgetNode* row) { return row->selected.value_or(false); }

    App app_;
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    bool held_ = false;
};

// The colours of the filled shapes the last frame drew wholly inside the box.
std::vector<ImU32> fills_within(const WidgetRect& box) {
    std::vector<ImU32> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        // Three indices make one triangle; its first vertex gives both the position tested and the
        // colour taken.
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImDrawVert& v = list.VtxBuffer[list.IdxBuffer[i]];
            const bool inside = v.pos.x >= box.x0 && v.pos.x <= box.x1 && v.pos.y >= box.y0 &&
                                v.pos.y <= box.y1;
            // Text is made of triangles too, so its colour can be in the list: look for certain
            // colours in it instead of comparing the whole list.
            if (inside && std::ranges::find(found, v.col) == found.end()) found.push_back(v.col);
        }
    }
    return found;
}

TEST_F(StampPicker, HeadingsComeInOrderAndARowMakesItsStampTheTool) {
    WidgetTree tree = frame();
    // Small upper-case headings, as the user's own stamps have.
    const float dynamic = rows(tree, "DYNAMIC", true).at(0)->bounds->y0;
    // SIGN HERE names both a heading and a stamp. With any_role the topmost node is the heading;
    // without it the heading's role keeps it out and the stamp's row is found.
    const float sign = rows(tree, "SIGN HERE", true).at(0)->bounds->y0;
    const float business = rows(tree, "STANDARD BUSINESS", true).at(0)->bounds->y0;
    EXPECT_LT(sign, rows(tree, "SIGN HERE").at(0)->bounds->y0) << "the heading opens its rows";
    EXPECT_LT(dynamic, sign);
    EXPECT_LT(sign, business);

    // A row picks a tool, so assistive tools are told it is a button.
    EXPECT_EQ(rows(tree, "SIGN HERE").at(0)->role, "Button");
    frame({{WidgetAction::Click, rows(tree, "SIGN HERE").at(0)->id}});
    EXPECT_EQ(app_.quick_tool, (settings::QuickTool{settings::QuickTool::Kind::Stamp, 15, 0}));
    // Drawn again because the selection is read from the tree, and this is the first frame to
    // start with the new tool set.
    tree = frame();
    EXPECT_TRUE(chosen(rows(tree, "SIGN HERE").at(0)));
    // The dynamic APPROVED comes first and is a stamp of its own.
    const std::vector<const WidgetNode*> approved = rows(tree, "APPROVED");
    ASSERT_EQ(approved.size(), 2u);
    EXPECT_FALSE(chosen(approved[0]) || chosen(approved[1]));
    // The approved pointers lead into tree, so the id is read before tree is replaced below.
    frame({{WidgetAction::Click, approved[0]->id}});
    EXPECT_EQ(app_.quick_tool.sub, 17);
    tree = frame();
    EXPECT_FALSE(chosen(rows(tree, "SIGN HERE").at(0)));
    EXPECT_TRUE(chosen(rows(tree, "APPROVED").at(0)));
    EXPECT_FALSE(chosen(rows(tree, "APPROVED").at(1))) << "the business APPROVED is another stamp";
    EXPECT_EQ(rows(tree, "Create custom stamp…").size(), 1u) << "the user's stamps follow";
}

TEST_F(StampPicker, RowBackgroundsFollowTheChoiceThePointerAndThePress) {
    // Fills are compared exactly, so a colour caught part-way between two states would match none
    // of the expected ones.
    theme::apply_animation_effects(false);
    app_.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Stamp, 15, 0};
    const theme::Palette p = theme::palette();
    const auto drawn = [](theme::Color c) { return theme::packed(frame::straight(c)); };
    // A chosen row under the pointer shows neither plain selection_bg nor hover_bg but this mix of
    // the selection and accent colours.
    const theme::Color leaning = frame::mix(p.selection_bg, p.accent, 0.16f);
    struct Case {
        std::string_view row;
        bool hovered, held;
        std::optional<theme::Color> fill;  // none: no background at all
    };
    for (const Case& c : {Case{"VOID", false, false, std::nullopt},
                          Case{"SIGN HERE", false, false, p.selection_bg},
                          Case{"VOID", true, false, p.hover_bg},
                          Case{"VOID", true, true, p.pressed_bg},
                          Case{"SIGN HERE", true, false, leaning},
                          Case{"SIGN HERE", true, true, p.accent_soft}}) {
        // Each case starts with the pointer away and the button up. Both change in the same frame,
        // so a press left from the case before ends off its row.
        pointer_ = ImVec2(-FLT_MAX, -FLT_MAX);
        held_ = false;
        WidgetTree tree = frame();
        const WidgetRect box = *rows(tree, c.row).at(0)->bounds;
        if (c.hovered) pointer_ = ImVec2(box.x1 - 4, box.y0 + 2);
        frame();
        // The button goes down only after a frame with the pointer already on the row: ImGui
        // counts a press from the change from up to down, and gives it to what is under the
        // pointer then.
        held_ = c.held;
        frame();
        // The box and the fills must come from the same frame, since fills_within reads the last
        // one drawn.
        tree = frame();
        const std::vector<ImU32> fills = fills_within(*rows(tree, c.row).at(0)->bounds);
        // All five colours are looked for each time: a hovered VOID must show hover_bg and none of
        // the other four, and an idle VOID none of the five.
        for (const theme::Color other : {p.hover_bg, p.pressed_bg, p.selection_bg, leaning, p.accent_soft}) {
            const bool expected = c.fill && *c.fill == other;
            EXPECT_EQ(std::ranges::find(fills, drawn(other)) != fills.end(), expected)
                << c.row << " hovered " << c.hovered << " held " << c.held;
        }
    }
    theme::apply_animation_effects(true);
}

}  // namespace
}  // namespace folionix::ui
