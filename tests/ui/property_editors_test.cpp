/*
 * Checks the property row's font and colour editors, first the plain text rule of the closed font
 * box and then the widgets themselves. The widget tests draw a frame, look up nodes in the
 * resulting tree by role or label, and pass a click on a node's id into the next frame. The bound
 * variable and the editor's return value then show what the click did. Labels are matched in
 * English, so the current language, shared by the whole process, matters to these tests.
 */
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "i18n/language.hpp"
#include "toolkit_frames.hpp"
#include "ui/widgets/property_row.hpp"

namespace folionix::ui::widgets {
namespace {

using PropertyEditorFrames = testing_frames::ToolkitFrames;

// Returns the first match in the tree's own order, or null, which callers must check. The pointer
// refers into the given tree, so the tests read its id while preparing the next frame and not
// afterwards.
const WidgetNode* combo_node(const WidgetTree& tree) {
    for (const auto& [id, node] : tree.nodes) {
        if (node.role == "ComboBox")
            return &node;
    }
    return nullptr;
}

// A display name wins whatever the number is. Without one, 1 and 2 pick their names, and a number
// outside the three, such as 9, shows Helvetica.
TEST(FontClosedText, ShowsTheDialogsNameAndFallsBackToTheStoredFont) {
    struct Case {
        std::string_view display_name;
        std::uint8_t font;
        std::string_view shown;
    };
    const Case cases[] = {
        {"Arial Bold", 0, "Arial Bold"},  // the field's own font, not one of the three
        {"", 1, "Times Roman"},
        {"", 2, "Courier"},
        {"", 9, "Helvetica"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font_closed_text(c.display_name, c.font), c.shown) << int(c.font);
}

TEST_F(PropertyEditorFrames, NoColourRemovesTheColourAndUntickingGivesBlack) {
    OptionalColour colour{true, {0x12, 0x34, 0x56}};
    bool changed = false;
    // Each frame overwrites the flag, so it tells about the latest frame alone.
    auto draw = [&] { changed = optional_colour_editor("border", colour); };
    frame(draw);
    ASSERT_EQ(labelled("No color").size(), 1u);
    // The box is the inverse of the present flag: a colour is set, so it is unticked.
    EXPECT_EQ(only("No color").toggled, Toggled::False);

    frame(draw, {{WidgetAction::Click, only("No color").id}});
    EXPECT_TRUE(changed);
    EXPECT_FALSE(colour.present);

    frame(draw, {{WidgetAction::Click, only("No color").id}});
    EXPECT_TRUE(changed);
    // Unticking starts from black; the earlier 0x12, 0x34, 0x56 does not come back.
    EXPECT_EQ(colour, (OptionalColour{true, {0, 0, 0}}));

    frame(draw);
    EXPECT_FALSE(changed);
}

TEST_F(PropertyEditorFrames, TheFontDropDownListsTheThreeFontsAndStoresTheChoice) {
    std::uint8_t font = 0;
    auto draw = [&] { font_combo("##font", "Arial Bold", font); };
    frame(draw);
    const WidgetNode* combo = combo_node(tree);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->value, "Arial Bold");

    frame(draw, {{WidgetAction::Click, combo->id}});
    // One more frame without input draws the opened list before its entries are looked up.
    frame(draw);
    for (std::string_view name : {"Helvetica", "Times Roman", "Courier"})
        EXPECT_EQ(labelled(name).size(), 1u) << name;
    frame(draw, {{WidgetAction::Click, only("Courier").id}});
    EXPECT_EQ(font, 2);
}

// The font names are the fonts' own: a language that has entries for two of them still sees
// them in English, in the list and in the closed box, and the choice stores the font's value.
TEST_F(PropertyEditorFrames, TheFontDropDownNamesTheFontsInEnglishInEveryLanguage) {
    // Static storage keeps the language alive beyond the test body. Helvetica has no entry in it.
    static const i18n::Language spelled(
        "xx", "Test", "\tTimes Roman\tTimes Romaani\n\tCourier\tKuriiri\n", i18n::plural_none, false);
    i18n::set_current_language(spelled);
    std::uint8_t font = 1;
    auto draw = [&] { font_combo("##font", "", font); };
    frame(draw);
    const WidgetNode* combo = combo_node(tree);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->value, "Times Roman");
    frame(draw, {{WidgetAction::Click, combo->id}});
    frame(draw);
    // The closed box carries its text as a value, not a label, so "Times Roman" is still found
    // once.
    for (std::string_view name : {"Helvetica", "Times Roman", "Courier"})
        EXPECT_EQ(labelled(name).size(), 1u) << name;
    EXPECT_TRUE(labelled("Kuriiri").empty());
    frame(draw, {{WidgetAction::Click, only("Courier").id}});
    EXPECT_EQ(font, 2);
    // Puts the process-wide language back for the tests that follow.
    i18n::set_current_language(i18n::english());
}

}  // namespace
}  // namespace folionix::ui::widgets
