/*
 * Runs the text format section through test frames and checks what it reports. Each frame calls
 * the section with the fixture's fields and stores its return value in `changed`, so a value lasts
 * only until the next frame. The section is never given its own change back: the tests leave that
 * out to show that applying it is the caller's part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bar_frames.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/window/widgets/format_text_section.hpp"

namespace folionix::ui::content {
namespace {

class FormatTextSectionFrames : public folionix::testing::BarFrames {
  protected:
    FormatTextSectionFrames() {
        style.size = 12;
        // The lambda reads the fields through `this` on each frame, so a test can alter `style` or
        // `offer_fonts` between frames.
        body = [this] { changed = format_text_section(style, IM_COL32_BLACK, offer_fonts, recent, nullptr); };
    }
    engine::AddedItemSpec style;
    std::vector<swatches::Rgb> recent;
    bool offer_fonts = true;
    std::optional<engine::AddedItemSpec> changed;
};

TEST_F(FormatTextSectionFrames, ReportsOnlyTheFrameOfAChange) {
    const ui::WidgetTree tree = frame();
    EXPECT_FALSE(changed);
    EXPECT_NE(node(tree, "Font"), nullptr);
    EXPECT_NE(node(tree, "Font size"), nullptr);

    click("B");
    ASSERT_TRUE(changed);
    engine::AddedItemSpec expected = style;
    expected.bold = true;
    EXPECT_TRUE(canvas::same_text_look(*changed, expected));
    frame();
    EXPECT_FALSE(changed) << "the caller applies the change; the section keeps no copy";
}

TEST_F(FormatTextSectionFrames, FamilyAndSizeComeFromTheirDropDowns) {
    style.font = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    click("Font");
    click("Courier");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->family, 2);
    EXPECT_FALSE(changed->font) << "a standard family drops the font file";

    // The family picked above was not written to `style`, so this pick starts from the original
    // look again.
    click("Font size");
    click("18 pt");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size, 18);

    offer_fonts = false;
    EXPECT_EQ(node(frame(), "Font"), nullptr);
}

}  // namespace
}  // namespace folionix::ui::content
