// The content editor's options: the font box's name, the picture's turns, flips and crop.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "ui/panels/content_edit_rules.hpp"

namespace folionix::ui::panels {
namespace {

edit::AddedPicture picture(double x0, double y0, double x1, double y1, std::uint8_t turns = 0) {
    edit::AddedPicture p;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.turns = turns;
    return p;
}

TEST(ContentEditOptions, FontBoxNamesTheChosenPageFontElseTheSourceFont) {
    const std::vector<edit::DocumentFont> fonts = {{"F1", "Arial", {}}, {"F2", "Georgia", {}}};
    EXPECT_EQ(paragraph_font_name("F2", fonts, "ABCDEF+Times"), "Georgia");
    // A key the page no longer has shows the font the paragraph is set in.
    EXPECT_EQ(paragraph_font_name("F9", fonts, "ABCDEF+Times"), "ABCDEF+Times");
    EXPECT_EQ(paragraph_font_name("", fonts, std::nullopt), "Source font");
    EXPECT_EQ(paragraph_font_name("", fonts, ""), "Source font");
    EXPECT_FALSE(offered_page_font({"DUDorirudo3", "Helvetica", {}}));
    EXPECT_TRUE(offered_page_font({"F1", "Arial", {}}));
    EXPECT_EQ(line_spacing_text(1.15), "1.15×");
    EXPECT_EQ(line_spacing_text(0), "Line spacing");
}

TEST(ContentEditOptions, QuarterTurnsTurnTheRectangleAboutItsCentre) {
    const edit::AddedPicture wide = picture(0, 0, 100, 50);
    const engine::PictureGeometry left = transformed_picture(wide, PictureAction::RotateCounterClockwise);
    EXPECT_EQ(left.rect, (engine::Rect{25, -25, 75, 75}));
    EXPECT_EQ(left.rotation, 90);
    const edit::AddedPicture turned = picture(25, -25, 75, 75, 1);
    const engine::PictureGeometry back = transformed_picture(turned, PictureAction::RotateClockwise);
    EXPECT_EQ(back.rect, (engine::Rect{0, 0, 100, 50}));
    EXPECT_EQ(back.rotation, 0);
    EXPECT_EQ(transformed_picture(wide, PictureAction::RotateClockwise).rotation, 270);

    edit::AddedPicture flipped = wide;
    flipped.flip_v = 1;
    const engine::PictureGeometry h = transformed_picture(flipped, PictureAction::FlipHorizontal);
    EXPECT_TRUE(h.flip_horizontal);
    EXPECT_TRUE(h.flip_vertical);  // the other flip and the rectangle stay
    EXPECT_EQ(h.rect, (engine::Rect{0, 0, 100, 50}));
    EXPECT_FALSE(transformed_picture(flipped, PictureAction::FlipVertical).flip_vertical);
}

TEST(ContentEditOptions, CropFieldsShowWholePercentsAndStoreAllFourSides) {
    edit::AddedPicture p = picture(0, 0, 10, 10);
    p.crop_left = 0.123;
    p.crop_top = 0.4;
    const std::array<float, 4> shown = crop_percents(p);
    EXPECT_EQ(shown, (std::array<float, 4>{12, 0, 0, 40}));
    // Releasing any field stores the four fields: the left becomes 0.12.
    const auto stored = cropped_picture(p, shown);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->crop, (engine::Rect{0.12, 0, 0, 0.4}));
    EXPECT_EQ(stored->rect, (engine::Rect{0, 0, 10, 10}));
    p.crop_left = 0.12;
    EXPECT_FALSE(cropped_picture(p, shown));  // nothing new to store
}

// One frame's outcome: a released crop field decides alone (its crop, or nothing when it is the
// stored one) and drops a turn clicked with it; else Replace image, else the turn.
TEST(ContentEditOptions, AReleasedCropFieldDecidesTheFrameAlone) {
    edit::AddedPicture p = picture(0, 0, 100, 50);
    p.crop_left = 0.1;
    const std::array<float, 4> stored = crop_percents(p);
    const std::array<float, 4> trimmed = {20, 0, 0, 0};
    const engine::PictureGeometry turn = transformed_picture(p, PictureAction::RotateClockwise);
    struct Case {
        const char* what;
        std::optional<std::array<float, 4>> crop;
        std::optional<engine::PictureGeometry> turned;
        bool replace;
        std::optional<double> crop_left;  // of the stored change; none: no change
        std::optional<double> rotation;
        bool picks_replacement;
    };
    const Case cases[] = {
        {"the stored crop released with a turn", stored, turn, false, {}, {}, false},
        {"a new crop released with a turn", trimmed, turn, false, 0.2, 0, false},
        {"a crop released with Replace image", trimmed, {}, true, 0.2, 0, false},
        {"Replace image", {}, {}, true, {}, {}, true},
        {"a turn", {}, turn, false, 0.1, 270, false},
        {"nothing", {}, {}, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureOutcome out = picture_outcome(p, c.crop, c.turned, c.replace);
        EXPECT_EQ(out.replace, c.picks_replacement);
        ASSERT_EQ(out.change.has_value(), c.crop_left.has_value());
        if (!out.change) continue;
        EXPECT_DOUBLE_EQ(out.change->crop.value_or(engine::Rect{}).x0, *c.crop_left);
        EXPECT_EQ(out.change->rotation, *c.rotation);
    }
}

}  // namespace
}  // namespace folionix::ui::panels
