/*
 * Checks what is stored when a comment's look is made the default for its tool. Each case starts
 * from a new copy of the default styles, applies a look with make_style_default and reads the
 * tool's entry back. Values out of range are adjusted rather than refused, and a fill is taken
 * only by tools that can show one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/comment_settings.hpp"
#include "ui/dialogs/comment_props.hpp"

namespace folionix::ui {
namespace {

using K = settings::CommentToolKind;

// Returns a copy, so a value read before a change stays as it was. The tool must have an entry in
// the list, because the search result is dereferenced directly.
settings::CommentStyle stored(const std::vector<settings::CommentStyle>& styles, K tool) {
    return *std::find_if(styles.begin(), styles.end(),
                         [tool](const settings::CommentStyle& s) { return s.tool == tool; });
}

TEST(CommentDefaultRules, LooksAreHeldToUsableDefaults) {
    struct Case {
        K tool;
        double opacity;
        std::optional<double> width;
        double stored_opacity;
        double stored_width;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Opacity is held between 0.1 and 1 and width to at most 12. The least width depends on the
    // tool: 0 becomes 0.5 for a square but stays 0 for a callout. NaN needs its own handling,
    // since comparisons with it are false and a plain clamp would let it through.
    const Case cases[] = {
        {K::Square, 0.05, 20.0, 0.1, 12},    // nearly invisible, far too thick
        {K::Square, 0.5, 0.0, 0.5, 0.5},     // a shape keeps a border
        {K::Callout, 1.5, 0.0, 1.0, 0.0},    // a callout may go without one
        {K::FreeText, nan, 3.0, 1.0, 3.0},   // an unreadable opacity gives full
    };
    for (const Case& c : cases) {
        auto styles = settings::default_comment_styles();
        const double width_before = stored(styles, c.tool).width;
        comment_props::Appearance look;
        look.opacity = c.opacity;
        look.width = c.width;
        ASSERT_TRUE(comment_props::make_style_default(styles, c.tool, look));
        EXPECT_DOUBLE_EQ(stored(styles, c.tool).opacity, c.stored_opacity) << int(c.tool);
        EXPECT_DOUBLE_EQ(stored(styles, c.tool).width, c.width ? c.stored_width : width_before)
            << int(c.tool);
    }
}

TEST(CommentDefaultRules, OnlyFilledShapesTakeAFill) {
    const comment_props::Rgb green{0, 1, 0};
    for (const K tool : {K::Highlight, K::Square, K::Ink, K::Cloud}) {
        auto styles = settings::default_comment_styles();
        // Read before the call, because tools without a fill must keep exactly this value,
        // whatever the default is.
        const auto before = stored(styles, tool).fill;
        comment_props::Appearance look;
        look.fill = green;
        comment_props::make_style_default(styles, tool, look);
        const bool fills = tool == K::Square || tool == K::Cloud;
        EXPECT_EQ(stored(styles, tool).fill, fills ? std::optional(green) : before) << int(tool);
    }
    // A look without a fill leaves the stored fill as it was.
    auto styles = settings::default_comment_styles();
    comment_props::Appearance filled;
    filled.fill = green;
    comment_props::make_style_default(styles, K::Square, filled);
    comment_props::make_style_default(styles, K::Square, comment_props::Appearance{});
    EXPECT_EQ(stored(styles, K::Square).fill, std::optional(green));
}

}  // namespace
}  // namespace folionix::ui
