// The combine workspace's password row drawn in headless frames: its field is 30 points high with
// the show-or-hide button centred beside it, and the typed text is masked until shown.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string_view>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/combine/combine_prompts.hpp"

namespace folionix::ui {
namespace {

// Gives each test its own ImGui context, made before the body runs and destroyed after it, so
// widget state and focus from one test cannot reach the next.
class PasswordField : public ::testing::Test {
  protected:
    PasswordField() { folionix::testing::create_headless_toolkit(ImVec2(600, 400)); }
    ~PasswordField() override { ImGui::DestroyContext(); }

    // Runs one whole frame. The actions go to the registry before the field is drawn, so a click
    // passed in here is answered during the same call, and the tree returned describes the widgets
    // as they were drawn in it.
    WidgetTree frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        // A fixed position and size keep the bounds measured below the same from run to run.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(500, 200));
        ImGui::Begin("password-test");
        combine::password_field(card_, theme::palette());
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // The result refers to a node inside the given tree, so it is good only while that tree lives
    // and is not assigned again. An empty label matches any node of the role, and the first match
    // is taken.
    static const WidgetNode& find(const WidgetTree& tree, std::string_view role,
                                  std::string_view label = {}) {
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == role && (label.empty() || node.label == label)) return node;
        }
        ADD_FAILURE() << "no " << role << " " << label;
        // The failure recorded above does not stop the test, so the caller still needs a node to
        // look at; a static one outlives the call.
        static const WidgetNode none;
        return none;
    }

    combine::UnlockCard card_;
};

TEST_F(PasswordField, ThirtyPointFieldMaskedUntilShown) {
    card_.password = "secret";
    // The first frame's tree is dropped and the second is measured, since an ImGui window can need
    // a frame to settle its layout.
    frame();
    WidgetTree tree = frame();
    const WidgetNode& field = find(tree, "TextInput");
    ASSERT_TRUE(field.bounds);
    EXPECT_DOUBLE_EQ(field.bounds->y1 - field.bounds->y0, combine::kPasswordFieldHeight);
    EXPECT_DOUBLE_EQ(field.bounds->x1 - field.bounds->x0, 290);
    EXPECT_FALSE(field.value) << "a masked password stays out of the widget tree";
    EXPECT_TRUE(card_.focus_requested);

    const WidgetNode& show = find(tree, "Button", "Show password");
    ASSERT_TRUE(show.bounds);
    // The sum of top and bottom is twice the centre, so equal sums mean equal centres without
    // halving.
    EXPECT_DOUBLE_EQ(show.bounds->y0 + show.bounds->y1, field.bounds->y0 + field.bounds->y1)
        << "the button is centred on the field";

    frame({{WidgetAction::Click, show.id}});
    EXPECT_TRUE(card_.show_password);
    // Assigning the new tree ends the use of `field` and `show`, which refer to nodes of the old
    // one.
    tree = frame();
    EXPECT_EQ(find(tree, "TextInput").value, "secret");
    const WidgetNode& hide = find(tree, "Button", "Hide password");
    frame({{WidgetAction::Click, hide.id}});
    EXPECT_FALSE(card_.show_password);
}

}  // namespace
}  // namespace folionix::ui
