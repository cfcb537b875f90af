#include "ui/dialogs/recognize_choices.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::ocr_ui {
namespace {

using RecognizeChoices = testing_frames::ToolkitFrames;

TEST_F(RecognizeChoices, AChoiceIsStoredOnlyWhenItDiffersAndMarksTheValueEdited) {
    std::string language = "de";
    std::uint32_t dpi = 200;
    bool edited = false;
    const auto draw = [&] {
        language_choices(language);
        edited = ImGui::IsItemEdited();
        downsample_choices(dpi);
        edited = edited || ImGui::IsItemEdited();
        output_choices();
    };
    frame(draw);
    // Neither bound value is one of the entries: nothing is shown chosen.
    EXPECT_FALSE(only("English").selected.value_or(false));
    std::vector<std::string> shown;
    for (const auto& [id, node] : tree.nodes) {
        if (node.label && node.label->ends_with(" dpi")) {
            EXPECT_FALSE(node.selected.value_or(false)) << *node.label;
            shown.push_back(*node.label);
        }
    }
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(only("Searchable Image (Exact)").role, "Button");

    frame(draw, {{WidgetAction::Click, only("English").id}});
    EXPECT_EQ(language, "en");
    EXPECT_TRUE(edited);
    frame(draw, {{WidgetAction::Click, only("72 dpi").id}});
    EXPECT_EQ(dpi, 72u);
    EXPECT_TRUE(edited);
    // The entry already chosen changes nothing; the output entry stores nothing.
    frame(draw, {{WidgetAction::Click, only("English").id},
                 {WidgetAction::Click, only("72 dpi").id},
                 {WidgetAction::Click, only("Searchable Image (Exact)").id}});
    EXPECT_FALSE(edited);
    EXPECT_TRUE(only("English").selected.value_or(false));
    EXPECT_TRUE(only("72 dpi").selected.value_or(false));
    EXPECT_EQ(language, "en");
    EXPECT_EQ(dpi, 72u);
}

// The unit stays as it is in every language; the list runs from the finest resolution down.
TEST(RecognizeChoiceLabels, ResolutionLabelsAreTheNumberAndDpi) {
    EXPECT_EQ(resolution_label(600), "600 dpi");
    EXPECT_EQ(resolution_label(72), "72 dpi");
    EXPECT_EQ(resolution_label(1200), "1200 dpi");
}

}  // namespace
}  // namespace folionix::ui::ocr_ui
