/*
 * Checks button colours as plain values, the size, label and state of drawn widgets through the
 * registry, and how text is cut to a width. The colour and elision tests run without a toolkit
 * context, because the palette, the factors and the measuring function are all passed in. The
 * frame tests draw first and look widgets up by label afterwards, since there is nothing to find
 * until a frame has recorded them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../toolkit_frames.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/button_look.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tab_button.hpp"

namespace folionix::ui::widgets {
namespace {

using theme::Color;
using theme::rgb;

TEST(ThemedButtonColours, FollowHoverAndPressFactors) {
    const theme::Palette light = theme::palette_for(false);
    const theme::Palette dark = theme::palette_for(true);
    struct Case {
        const char* what;
        // A reference, so both palettes have to outlive the table.
        const theme::Palette& palette;
        ButtonKind kind;
        // Each factor runs from 0 to 1 and blends between two colours. Half hovered primary lies
        // midway between rest and hover: green 0x63 and 0x55 meet at 0x5c, blue 0xe0 and 0xc4 at
        // 0xd2.
        float hover, press;
        // Unset means that the part is not painted at all, which the comparison below keeps apart
        // from any colour, even a transparent one.
        std::optional<Color> fill, border;
        Color label;
    };
    const Color white = rgb(0xffffff);
    // For SelectedTab a full hover paints no fill while a full press does, so the two factors
    // can't be merged into one. In the half hovered flat row alpha is 255 / 2 = 127.5, rounded up
    // to 128.
    const Case cases[] = {
        {"primary at rest", light, ButtonKind::Primary, 0, 0, rgb(0x1b63e0), {}, white},
        {"primary hovered", light, ButtonKind::Primary, 1, 0, rgb(0x1755c4), {}, white},
        // The accent 22 % towards black: 0x1b·0.78, 0x63·0.78, 0xe0·0.78, rounded half up.
        {"primary pressed", light, ButtonKind::Primary, 0, 1, rgb(0x154daf), {}, white},
        {"primary half hovered", light, ButtonKind::Primary, 0.5f, 0, rgb(0x195cd2), {}, white},
        {"secondary light", light, ButtonKind::Secondary, 0, 0, rgb(0xffffff), rgb(0xdadade),
         rgb(0x222226)},
        {"secondary dark", dark, ButtonKind::Secondary, 0, 0, rgb(0x2e2e33), rgb(0x3c3c43),
         rgb(0xececef)},
        {"secondary pressed", light, ButtonKind::Secondary, 1, 1, rgb(0xe4e4e9), rgb(0xdadade),
         rgb(0x222226)},
        {"flat at rest paints nothing", light, ButtonKind::Flat, 0, 0, {}, {}, rgb(0x222226)},
        // Half faded: every premultiplied channel halved, alpha too.
        {"flat half hovered",
         light,
         ButtonKind::Flat,
         0.5f,
         0,
         Color{120, 120, 122, 128},
         {},
         rgb(0x222226)},
        {"tab at rest", light, ButtonKind::Tab, 0, 0, {}, {}, rgb(0x5e5e66)},
        {"selected tab hovered only", light, ButtonKind::SelectedTab, 1, 0, {}, {}, rgb(0x222226)},
        {"selected tab pressed",
         dark,
         ButtonKind::SelectedTab,
         0,
         1,
         rgb(0x3e3e45),
         {},
         rgb(0xececef)},
    };
    for (const Case& c : cases) {
        const ButtonLook look = button_look(c.palette, c.kind, c.hover, c.press);
        EXPECT_EQ(look.fill, c.fill) << c.what;
        EXPECT_EQ(look.border, c.border) << c.what;
        EXPECT_EQ(look.label, c.label) << c.what;
    }
    // The icon has a colour of its own: at rest the flat label is 0x222226 in the same palette.
    EXPECT_EQ(button_look(light, ButtonKind::Flat, 0, 0).icon, rgb(0x44444b));
}

class ThemedButtonFrames : public testing_frames::ToolkitFrames {};

TEST_F(ThemedButtonFrames, SizesFollowTheMeasuredLabelAndNothingIsElided) {
    // Long enough to show that a button grows with its label: the expected width below is that of
    // all 300 letters, with no upper limit.
    const std::string long_label(300, 'W');
    frame([] { pill_button("empty", "", true); });
    // Copied, not referenced, so the measurements stay as they were when the next frame is drawn.
    const WidgetNode empty_pill = only("");
    frame([] { tab_button("empty", "", false); });
    const WidgetNode empty_tab = only("");
    frame([&] {
        pill_button("long", long_label, false);
        tab_button("tab", "General", true);
    });
    const auto width = [&](std::string_view label) {
        const WidgetNode& n = only(label);
        return static_cast<float>(n.bounds->x1 - n.bounds->x0);
    };
    const auto height = [&](std::string_view label) {
        const WidgetNode& n = only(label);
        return static_cast<float>(n.bounds->y1 - n.bounds->y0);
    };
    const ImFont& font = *ImGui::GetFont();
    // An empty label leaves just the padding: 26 points across for a pill and 22 for a tab. The
    // same amounts are added to the measured text below, so a change of padding has to be made in
    // both places.
    EXPECT_EQ(empty_pill.bounds->x1 - empty_pill.bounds->x0, 26);
    EXPECT_EQ(empty_pill.bounds->y1 - empty_pill.bounds->y0, 28);
    EXPECT_EQ(empty_tab.bounds->x1 - empty_tab.bounds->x0, 22);
    // The text is measured at the button's own label size, which need not be the size of the
    // current font.
    EXPECT_FLOAT_EQ(width(long_label), text_width(long_label, font, pill_label_points) + 26);
    EXPECT_FLOAT_EQ(width("General"), text_width("General", font, tab_label_points) + 22);
    EXPECT_FLOAT_EQ(height("General"), 48);
    EXPECT_EQ(only("General").role, "Button");
    EXPECT_EQ(only("General").selected, true);
}

TEST_F(ThemedButtonFrames, SectionHeadingIsShownInUpperCase) {
    frame([] { section_heading("Page options"); });
    // The registry holds the text as shown, so a lookup by the original spelling must come back
    // empty.
    EXPECT_EQ(labelled("PAGE OPTIONS").size(), 1u);
    EXPECT_TRUE(labelled("Page options").empty());
}

TEST_F(ThemedButtonFrames, PaintedCaptionSaysWhetherItWasCut) {
    struct Case {
        std::string text;
        float width;  // in widths of the whole text; 0 and below mean that many points
        bool cut;
        bool painted;
    };
    const Case cases[] = {
        {std::string(200, 'a'), 1.5f, false, true},  // no cap on a caption's length
        {"Organize Pages", 2, false, true},
        {"Organize Pages", 0.5f, true, true},
        {"Organize Pages", 0, true, false},   // taken as one point: not even "…" fits
        {"Organize Pages", -40, true, false},
        {"Organize Pages", std::numeric_limits<float>::infinity(), false, true},
    };
    for (const Case& c : cases) {
        bool cut = false;
        int vertices = 0;
        frame([&] {
            ImFont& font = *ImGui::GetFont();
            ImDrawList& painter = *ImGui::GetWindowDrawList();
            const float whole = text_width(c.text, font, font.FontSize);
            // Turns the factor into points: 0.5 becomes half the measured text. Zero, negative and
            // infinite widths go through unscaled, because those exact values are what the cases
            // test.
            const float width = c.width > 0 && std::isfinite(c.width) ? whole * c.width : c.width;
            // The window may already have put vertices into this list, so the growth is what tells
            // whether the caption was painted. It is checked apart from the cut flag: at width 0
            // the caption counts as cut and yet nothing is drawn.
            const int before = painter.VtxBuffer.Size;
            cut = paint_text(painter, c.text, font, 0xffffffffu, 20, 100, width);
            vertices = painter.VtxBuffer.Size - before;
        });
        EXPECT_EQ(cut, c.cut) << c.width;
        EXPECT_EQ(vertices > 0, c.painted) << c.width;
    }
}

TEST(ElidedLabelText, CutsToTheWidthAndCapsLongTexts) {
    // One unit per character, the ellipsis included.
    const MeasureText measure = [](std::string_view s) {
        float n = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and count as nothing, so the 8
        // bytes of "éèêë" measure 4 and the 3 bytes of "…" measure 1.
        for (const char c : s)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return n;
    };
    const std::string long_name(200, 'a');
    struct Case {
        std::string text;
        float width;
        std::string shown;
    };
    // At width 7, "report.pdf" keeps 6 letters and leaves one unit for "…". Texts are capped at
    // 160 characters even when there is room: 200 letters become 159 and "…", while exactly 160
    // stay whole. An infinite width gives an empty string here, although paint_text draws the
    // whole caption for it.
    const Case cases[] = {
        {"report.pdf", 10, "report.pdf"},  // a width equal to the text's fits
        {"report.pdf", 7, "report…"},
        {"éèêë", 3, "éè…"},
        {"x", 0.5f, ""},  // not even "…" fits
        {"xy", 1, "…"},   // the prefix runs out; "…" alone is tried
        {"report.pdf", 0, ""},
        {"report.pdf", -5, ""},
        {"report.pdf", std::numeric_limits<float>::infinity(), ""},
        {"report.pdf", std::numeric_limits<float>::quiet_NaN(), ""},
        {long_name, 1000, std::string(159, 'a') + "…"},
        {std::string(160, 'b'), 1000, std::string(160, 'b')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elide_to_width(c.text, c.width, measure), c.shown) << c.text << " " << c.width;
}

}  // namespace
}  // namespace folionix::ui::widgets
