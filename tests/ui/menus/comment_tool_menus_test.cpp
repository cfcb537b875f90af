#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "ui/menus/tool_menu_rules.hpp"
#include "ui/widgets/colour_swatches.hpp"

namespace folionix::ui {
namespace {

using canvas::Rgba;
using settings::CommentToolKind;

TEST(CommentToolMenus, LabelKeepsRoomForTheCheckMarkOnlyOnTheActiveRow) {
    EXPECT_EQ(tool_menus::label_room(180, false), 138);
    EXPECT_EQ(tool_menus::label_room(180, true), 118);
    EXPECT_EQ(tool_menus::label_room(40, true), 0);
}

TEST(CommentToolMenus, RowBackgroundBlendsHoverAndPress) {
    const theme::Palette light = theme::palette_for(false);
    struct Case {
        float hover, press;
        bool selected;
        Rgba expected;
    };
    const Case cases[] = {
        {0, 0, false, {0, 0, 0, 0}},                     // resting: nothing painted
        {1, 0, false, {0xf0, 0xf0, 0xf3, 255}},          // hovered: entry 11
        {0.5f, 0, false, {120, 120, 122, 128}},          // fading in, premultiplied
        {1, 1, false, {0xe4, 0xe4, 0xe9, 255}},          // pressed: entry 12
        {0, 0, true, {0xe3, 0xec, 0xfd, 255}},           // active row at rest: entry 16
        {1, 0, true, {195, 214, 248, 255}},              // 0.84 × entry 16 + 0.16 × accent
        {1, 1, true, {0xe6, 0xee, 0xfd, 255}},           // pressed active row: entry 13
        {0, 0.5f, false, {114, 114, 117, 128}},          // pressed from rest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tool_menus::row_background(light, c.hover, c.press, c.selected), c.expected)
            << c.hover << " " << c.press << " " << c.selected;
    }
    // Factors outside 0..1 (or not numbers) are held to the ends.
    EXPECT_EQ(tool_menus::row_background(light, 7, std::numeric_limits<float>::quiet_NaN(), false),
              (Rgba{0xf0, 0xf0, 0xf3, 255}));
}

TEST(CommentToolMenus, FillSignMenuListsSixMarksWithoutSignatureOrInitials) {
    std::vector<std::uint8_t> tools;
    std::vector<std::string_view> labels;
    for (const auto& row : tool_menus::fill_sign_rows()) {
        tools.push_back(row.tool);
        labels.push_back(row.label);
    }
    EXPECT_EQ(tools, (std::vector<std::uint8_t>{0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(labels, (std::vector<std::string_view>{"Add text", "Cross", "Checkmark", "Dot",
                                                     "Line", "Date"}));
}

TEST(ColourSwatches, MatchingIsWithinTwoHundredthsPerChannel) {
    const auto matching = [](const swatches::Rgb& colour) {
        std::vector<std::string_view> names;
        for (const auto& s : swatches::named_swatches())
            if (swatches::colours_match(colour, s.colour)) names.push_back(s.name);
        return names;
    };
    EXPECT_EQ(matching({0.99, 0.95, 0.01}), std::vector<std::string_view>{"Yellow"});
    EXPECT_TRUE(matching({0.97, 0.94, 0.0}).empty());
    EXPECT_TRUE(matching({std::nan(""), 0.94, 0.0}).empty());
    EXPECT_EQ(swatches::named_swatches().size(), 10u);
    EXPECT_EQ(swatches::named_swatches()[4].name, "Purple");  // the "Other colour…" follows it
}

TEST(ColourSwatches, HexLabelsUseRoundedClampedBytes) {
    const std::pair<swatches::Rgb, const char*> cases[] = {
        {{1.0, 0.541, 0.0}, "#FF8A00"},
        {{0.89, 0.13, 0.13}, "#E32121"},
        {{1.5, -0.2, 0.5}, "#FF0080"},  // 127.5 rounds away from zero
        {{std::nan(""), 0.0, 1.0}, "#0000FF"},
    };
    for (const auto& [colour, label] : cases) EXPECT_EQ(swatches::hex_label(colour), label);
    for (const auto& s : swatches::named_swatches()) EXPECT_EQ(swatches::hex_label(s.colour).size(), 7u);
}

TEST(ColourSwatches, RecentColoursKeepFiveOwnColoursNewestFirst) {
    using swatches::Rgb;
    std::vector<Rgb> recent;
    swatches::remember_recent_colour(recent, {0.0, 0.0, 0.01});  // black: a named colour
    swatches::remember_recent_colour(recent, {std::nan(""), 0.2, 0.2});
    EXPECT_TRUE(recent.empty());
    for (int i = 1; i <= 6; ++i) swatches::remember_recent_colour(recent, {0.1 * i, 0.3, 0.7});
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_DOUBLE_EQ(recent.front()[0], 0.6);
    EXPECT_DOUBLE_EQ(recent.back()[0], 0.2);
    // Applying a colour near an entry replaces that entry and goes first.
    swatches::remember_recent_colour(recent, {0.41, 0.3, 0.7});
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_DOUBLE_EQ(recent.front()[0], 0.41);
    EXPECT_EQ(std::ranges::count_if(recent, [](const Rgb& c) { return std::abs(c[0] - 0.4) < 0.02; }), 1);
}

TEST(CommentToolOptions, ButtonsAndRecolouringFollowTheTool) {
    using K = CommentToolKind;
    for (const K tool : {K::Eraser, K::Ink, K::Line, K::FreeText, K::Square}) {
        EXPECT_TRUE(comment_style::takes_width(tool)) << static_cast<int>(tool);
    }
    for (const K tool : {K::Note, K::Highlight, K::Caret, K::Replace, K::Attach}) {
        EXPECT_FALSE(comment_style::takes_width(tool)) << static_cast<int>(tool);
        EXPECT_FALSE(comment_style::takes_fill(tool)) << static_cast<int>(tool);
    }
    EXPECT_FALSE(comment_style::takes_fill(K::Eraser));
    EXPECT_TRUE(comment_style::recolours_comment(K::Square, K::Square));
    EXPECT_FALSE(comment_style::recolours_comment(K::Square, K::Highlight));
    EXPECT_TRUE(comment_style::recolours_comment(K::Arrow, K::Line));
    EXPECT_FALSE(comment_style::recolours_comment(K::Square, std::nullopt));
}

class CommentStyleStores : public ::testing::Test {
protected:
    std::vector<settings::CommentStyle> styles = settings::default_comment_styles();
    const settings::CommentStyle& of(CommentToolKind tool) {
        for (const auto& s : styles)
            if (s.tool == tool) return s;
        throw std::logic_error("no style");
    }
};

TEST_F(CommentStyleStores, FillIsKeptOnlyForToolsWithAnInterior) {
    ASSERT_TRUE(comment_style::store_fill(styles, CommentToolKind::Square, swatches::Rgb{2, 0.5, -1}));
    EXPECT_EQ(of(CommentToolKind::Square).fill, (swatches::Rgb{1, 0.5, 0}));
    comment_style::store_fill(styles, CommentToolKind::Square, std::nullopt);  // "No fill"
    EXPECT_EQ(of(CommentToolKind::Square).fill, std::nullopt);
    comment_style::store_fill(styles, CommentToolKind::Line, swatches::Rgb{1, 0, 0});
    EXPECT_EQ(of(CommentToolKind::Line).fill, std::nullopt);
    comment_style::store_fill(styles, CommentToolKind::Circle,
                              swatches::Rgb{std::numeric_limits<double>::infinity(), 0, 0});
    EXPECT_EQ(of(CommentToolKind::Circle).fill, std::nullopt);
}

TEST_F(CommentStyleStores, OpacityAndWidthStayInTheirRanges) {
    const std::pair<double, double> opacities[] = {{10, 0.1}, {5, 0.1}, {55, 0.55}, {140, 1},
                                                   {std::nan(""), 1}};
    for (const auto& [percent, stored] : opacities) {
        comment_style::store_opacity(styles, CommentToolKind::Ink, percent);
        EXPECT_DOUBLE_EQ(of(CommentToolKind::Ink).opacity, stored) << percent;
    }
    EXPECT_EQ(comment_style::opacity_percent(0.555), 56);
    struct WidthCase {
        CommentToolKind tool;
        double asked, stored;
    };
    const WidthCase widths[] = {{CommentToolKind::Callout, 0, 0},
                                {CommentToolKind::Arrow, 0, 0.5},
                                {CommentToolKind::Arrow, 30, 12},
                                {CommentToolKind::FreeText, 2.5, 2.5}};
    for (const WidthCase& c : widths) {
        comment_style::store_width(styles, c.tool, c.asked);
        EXPECT_DOUBLE_EQ(of(c.tool).width, c.stored);
    }
}

TEST_F(CommentStyleStores, AToolWithoutAnEntryChangesNothing) {
    styles.clear();
    EXPECT_FALSE(comment_style::store_colour(styles, CommentToolKind::Square, {1, 0, 0}));
    EXPECT_FALSE(comment_style::store_width(styles, CommentToolKind::Square, 3));
    EXPECT_TRUE(styles.empty());
}

TEST_F(CommentStyleStores, EnsureAddsTheDefaultOnceAndKeepsAChangedEntry) {
    const settings::CommentStyle preset = of(CommentToolKind::Square);
    styles.clear();
    EXPECT_EQ(comment_style::ensure_style(styles, CommentToolKind::Square), preset);
    comment_style::store_width(styles, CommentToolKind::Square, 4);
    EXPECT_EQ(comment_style::ensure_style(styles, CommentToolKind::Square).width, 4);
    EXPECT_EQ(styles.size(), 1u);
}

}  // namespace
}  // namespace folionix::ui
