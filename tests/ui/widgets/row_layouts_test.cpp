// The shared row layouts: a row's text sits centred beside its fields, a disabled row keeps its
// size, and a centred row puts its content halfway down the space it takes.
#include "ui/widgets/row_layouts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "../toolkit_frames.hpp"
#include "ui/widgets/gated.hpp"

namespace folionix::ui::widgets {
namespace {

using RowFrames = testing_frames::ToolkitFrames;

struct RowPlaces {
    float text_top = 0;
    float field_top = 0;
    float after = 0;  // where the next line starts
};

RowPlaces draw_row(bool enabled) {
    RowPlaces places;
    enabled_group(enabled, [&] {
        horizontal_row([&] {
            ImGui::TextUnformatted("Pages per file");
            places.text_top = ImGui::GetItemRectMin().y;
            ImGui::SameLine();
            ImGui::Button("field");
            places.field_top = ImGui::GetItemRectMin().y;
        });
    });
    places.after = ImGui::GetCursorPosY();
    return places;
}

TEST_F(RowFrames, ARowCentresItsTextBesideItsFieldsAndKeepsItsSizeWhenDisabled) {
    RowPlaces on, off;
    frame([&] { on = draw_row(true); });
    frame([&] { off = draw_row(false); });
    EXPECT_FLOAT_EQ(on.text_top - on.field_top, ImGui::GetStyle().FramePadding.y);
    EXPECT_FLOAT_EQ(on.after, off.after);
    EXPECT_FLOAT_EQ(on.text_top, off.text_top);
}

TEST_F(RowFrames, ACentredRowTakesTheSpaceLeftAndCentresItsContentAcrossIt) {
    float top = 0, avail = 0, button_top = 0, left_after = 0;
    frame([&] {
        top = ImGui::GetCursorScreenPos().y;
        avail = ImGui::GetContentRegionAvail().y;
        centered_row("##row", [&] {
            ImGui::Button("tab");
            button_top = ImGui::GetItemRectMin().y;
        });
        left_after = ImGui::GetContentRegionAvail().y;
    });
    const float frame_height = ImGui::GetFrameHeight();
    EXPECT_NEAR(button_top - top, (avail - frame_height) / 2, 0.5f);
    EXPECT_LT(left_after, 1.0f + ImGui::GetStyle().ItemSpacing.y);
}

}  // namespace
}  // namespace folionix::ui::widgets
