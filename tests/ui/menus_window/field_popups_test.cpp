// The choice popup of a combo or list box filled on the page, in headless frames clicked
// through the widget registry.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "support/headless_toolkit.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/overlays/field_popups.hpp"

namespace folionix::ui {
namespace {

using PopupActions = std::vector<std::pair<WidgetAction, std::uint64_t>>;

// Owns the ImGui context for one test: the constructor makes it and the destructor destroys it, so
// no widget state passes from one test to the next.
class FieldPopupFrames : public ::testing::Test {
  protected:
    FieldPopupFrames() { folionix::testing::create_headless_toolkit(ImVec2(1200, 900)); }
    ~FieldPopupFrames() override { ImGui::DestroyContext(); }

    // One frame of the popup body in an auto-sized window; `list_size` gets the list's size.
    WidgetTree frame(float field_width, const widgets::ChoiceField& field,
                     forms_ui::ChoicesPick& pick, ImVec2& list_size, PopupActions actions = {}) {
        // The actions must be handed over before the body is drawn, because the widgets look for
        // their clicks while drawing. The tree comes back from end_frame once the frame is
        // complete.
        widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        widgets::begin_window("##field-popup-test", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        forms_ui::choices_popup_body(field_width, field, theme::palette().text_muted, pick);
        // ImGui reports the size of the last item submitted, so this has to follow the body
        // directly and counts on the list being the last thing the body draws.
        list_size = ImGui::GetItemRectSize();
        widgets::end_window();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // Export value and display text differ on purpose, "c1" against "Colour 1", so a test can tell
    // which of the two the popup compares and stores.
    static widgets::ChoiceField colours(std::size_t count, std::optional<std::string> value) {
        widgets::ChoiceField field;
        field.full_name = "order.colour";
        field.value = std::move(value);
        for (std::size_t i = 0; i < count; ++i) {
            field.options.push_back({"c" + std::to_string(i), "Colour " + std::to_string(i)});
        }
        return field;
    }
};

TEST_F(FieldPopupFrames, WidthFollowsTheFieldAndTheListScrollsOnlyWhenLong) {
    struct Case {
        float field_width;
        std::size_t options;
        float width;
        bool capped;  // the list stops at 260 points and scrolls
    };
    const Case cases[] = {{100, 3, 160, false}, {300, 3, 300, false}, {160, 60, 160, true}};
    for (const Case& c : cases) {
        forms_ui::ChoicesPick pick;
        ImVec2 list;
        const widgets::ChoiceField field = colours(c.options, std::nullopt);
        // An auto-sized window takes its size from the content measured in the frame before. The
        // first frame only measures; the tree and list size checked below come from the second.
        frame(c.field_width, field, pick, list);
        const WidgetTree tree = frame(c.field_width, field, pick, list);
        EXPECT_EQ(list.x, c.width) << c.field_width;
        if (c.capped) {
            EXPECT_EQ(list.y, 260) << c.options;
        } else {
            EXPECT_LT(list.y, 260) << c.options;
            // Each option needs at least a line of text, so a list that had shrunk below its rows
            // would fail here though it is under 260.
            EXPECT_GE(list.y, c.options * ImGui::GetTextLineHeight()) << c.options;
        }
        bool heading = false;
        for (const auto& [id, node] : tree.nodes) heading = heading || node.label == std::optional<std::string>("order.colour");
        EXPECT_TRUE(heading) << "the field's full name heads the popup";
    }
}

TEST_F(FieldPopupFrames, MarksTheCurrentValueAndAClickChoosesItsExportValue) {
    // Collects the labels of the selected list items. A node that carries no selected state counts
    // as not selected.
    const auto marked = [](const WidgetTree& tree) {
        std::vector<std::string> out;
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "ListItem" && node.selected.value_or(false)) out.push_back(node.label.value_or(""));
        }
        return out;
    };
    forms_ui::ChoicesPick pick;
    ImVec2 list;
    // A value that is no option's export value marks nothing, not even a display text equal to it.
    const WidgetTree foreign = frame(200, colours(3, "Colour 1"), pick, list);
    EXPECT_TRUE(marked(foreign).empty());

    const widgets::ChoiceField field = colours(3, "c1");
    const WidgetTree tree = frame(200, field, pick, list);
    EXPECT_EQ(marked(tree), std::vector<std::string>{"Colour 1"});
    EXPECT_FALSE(pick.chosen) << "nothing clicked";

    std::optional<std::uint64_t> row;
    for (const auto& [id, node] : tree.nodes) {
        if (node.label == "Colour 2") row = id;
    }
    ASSERT_TRUE(row);
    // The id was read from the previous frame, so the same field and options are drawn again for
    // the click to find its row.
    frame(200, field, pick, list, {{WidgetAction::Click, *row}});
    ASSERT_TRUE(pick.chosen);
    ASSERT_TRUE(pick.edit);
    // The pick is an edit to be carried out, not a change to the field: a fill operation that
    // names the field by its full name.
    const auto* fill = std::get_if<engine::EditOp::FillField>(&pick.edit->data);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->name, "order.colour");
    const auto* choice = std::get_if<engine::FieldValue::Choice>(&fill->value.value);
    ASSERT_NE(choice, nullptr);
    // The row was found by its display text "Colour 2", but the edit carries the export value
    // "c2".
    EXPECT_EQ(choice->selected, std::vector<std::string>{"c2"});
}

}  // namespace
}  // namespace folionix::ui
