// The editor bodies and the Yes/No list of Shared Field Properties in headless frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../toolkit_frames.hpp"
#include "i18n/language.hpp"
#include "ui/window/dialogs/fields/shared_grid.hpp"

namespace folionix::ui::field_props {
namespace {

using SharedEditorFrames = testing_frames::ToolkitFrames;

// Every body draws its widgets greyed out while its row is unticked and usable once ticked.
TEST_F(SharedEditorFrames, EachBodyIsDisabledExactlyWhileItsRowIsUnticked) {
    // These locals back the bodies below, and several share one: points serves both font size and
    // line thickness, index serves three combos, and number serves alignment and the character
    // limit.
    std::string tooltip = "Name";
    double points = 12;
    std::uint8_t index = 1;
    std::uint64_t number = 3;
    std::array<double, 3> colour{0.2, 0.4, 0.6};
    widgets::OptionalColour optional{true, {1, 2, 3}};
    bool yes = true;
    // Each entry pairs a name for failure messages with a lambda that hides the differing
    // signatures behind one bool. The lambdas capture by reference, so the locals above must
    // outlive this table.
    const std::pair<const char*, std::function<void(bool)>> bodies[] = {
        {"tooltip_edit", [&](bool on) { tooltip_edit(on, tooltip); }},
        {"font_size_drag", [&](bool on) { font_size_drag(on, points); }},
        {"font_combo", [&](bool on) { font_combo(on, "Mixed", index); }},
        {"colour_button_body", [&](bool on) { colour_button_body(on, colour); }},
        {"optional_colour_group", [&](bool on) { optional_colour_group(on, "Fill Color:", optional); }},
        {"line_thickness_drag", [&](bool on) { line_thickness_drag(on, points); }},
        {"line_style_combo", [&](bool on) { line_style_combo(on, index); }},
        {"shared_alignment_combo", [&](bool on) { shared_alignment_combo(on, number); }},
        {"character_limit_drag", [&](bool on) { character_limit_drag(on, number); }},
        {"button_style_combo", [&](bool on) { button_style_combo(on, index); }},
        {"yes_no_combo", [&](bool on) { yes_no_combo(on, "Required", yes); }},
    };
    for (const auto& [name, body] : bodies) {
        for (const bool enabled : {false, true}) {
            frame([&] { body(enabled); });
            // Counts the widgets checked, because a body that drew nothing would otherwise pass
            // the loop below without a single comparison.
            std::size_t drawn = 0;
            for (const auto& [id, node] : tree.nodes) {
                // The enclosing window is not part of the body, so its state says nothing about
                // the row's tick.
                if (node.role == "Window")
                    continue;
                ++drawn;
                EXPECT_EQ(node.disabled, !enabled) << name << " / " << node.role;
            }
            EXPECT_GT(drawn, 0u) << name;
        }
    }
}

// The list offers "Yes" above "No", in the interface language; picking the other one stores it,
// picking the current one leaves it.
TEST_F(SharedEditorFrames, TheYesNoListOffersYesThenNoTranslated) {
    // Static, so the object still exists after the test body returns.
    static const i18n::Language spelled("xx", "Test", "\tYes\tKyllä\n\tNo\tEi\n", i18n::plural_none,
                                        false);
    i18n::set_current_language(spelled);
    bool value = true;
    bool changed = false;
    auto draw = [&] { yes_no_editor("Required", value, true); };
    // Each run overwrites changed, so it reflects the latest drawing of the list and not an
    // earlier click.
    auto list = [&] { changed = yes_no_choices(value); };
    frame(draw);
    // Points into tree.nodes, so it is read before another frame is run.
    const WidgetNode* combo = nullptr;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == "ComboBox")
            combo = &node;
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->value, "Kyllä");

    // Draws the choices directly, without clicking the combo open first.
    frame(list);
    ASSERT_EQ(labelled("Kyllä").size(), 1u);
    ASSERT_EQ(labelled("Ei").size(), 1u);
    EXPECT_LT(only("Kyllä").bounds->y0, only("Ei").bounds->y0);
    // The id is looked up in the tree left by the preceding frame, before this one starts, so the
    // list must already have been drawn once. Value is still true here, making "Kyllä" the current
    // choice.
    frame(list, {{WidgetAction::Click, only("Kyllä").id}});
    EXPECT_FALSE(changed);
    EXPECT_TRUE(value);
    // Value goes from true to false, so this click must report a change.
    frame(list, {{WidgetAction::Click, only("Ei").id}});
    EXPECT_TRUE(changed);
    EXPECT_FALSE(value);
    // Puts English back as the current language, since the setting is not local to this test.
    i18n::set_current_language(i18n::english());
}

}  // namespace
}  // namespace folionix::ui::field_props
