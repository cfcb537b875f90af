/*
 * Checks how text is split into rows and measured, against a headless toolkit whose fixed
 * character width lets each expected row be counted out by hand. A table of cases goes through the
 * layouter made for a style and scale, and one direct layout call checks the measured width.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/text/text_layout.hpp"

namespace folionix::ui {
namespace {

class TextLayout : public ::testing::Test {
  protected:
    void SetUp() override { folionix::testing::create_headless_toolkit(ImVec2(800, 600)); }
    void TearDown() override { ImGui::DestroyContext(); }

    // Rows hold byte offsets into the laid text, so they are cut out of that same string to
    // compare.
    static std::vector<std::string> rows(std::string_view text, const content::LaidText& laid) {
        std::vector<std::string> out;
        for (const content::LaidRow& row : laid.rows)
            out.emplace_back(text.substr(row.begin, row.end - row.begin));
        return out;
    }
};

// The toolkit's own font draws every character 7 points wide at 13 points.
TEST_F(TextLayout, RowsBreakAtLineFeedsAndWrapAtTheWidthAtTheLentScale) {
    ImGuiContext& context = *ImGui::GetCurrentContext();
    const content::EditorTextStyle style{nullptr, 13};
    struct Case {
        std::string text;
        float scale;
        float wrap;
        std::vector<std::string> rows;
    };
    // A wrap of 0 breaks at line feeds alone. 56 points hold eight characters at scale 1 but only
    // four at scale 2, where each is 14 wide, so bbb moves down.
    const Case cases[] = {
        {"", 1, 100, {}},
        {"one\ntwo", 1, 0, {"one", "two"}},
        {"end\n", 1, 0, {"end", ""}},
        {"aaa bbb ccc", 1, 7 * 8, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 2, 7 * 8, {"aaa", "bbb", "ccc"}},
        {"abcdefgh", 1, 7 * 3, {"abc", "def", "gh"}},
        {"a\n\nb cd", 1, 7 * 3, {"a", "", "b", "cd"}},
    };
    for (const Case& c : cases) {
        const auto layouter = edit_text::text_layouter(style, c.scale);
        const content::LaidText laid = layouter(context, c.text, c.wrap);
        EXPECT_EQ(rows(c.text, laid), c.rows) << c.text << " at " << c.scale;
        EXPECT_FLOAT_EQ(laid.height, static_cast<float>(c.rows.size()) * 13 * c.scale) << c.text;
        for (const content::LaidRow& row : laid.rows)
            EXPECT_LE(row.width, laid.width);
    }
    const content::LaidText wide = content::layout_text(context, style, "abcd", 2, 0);
    EXPECT_FLOAT_EQ(wide.width, 4 * 7 * 2);
}

}  // namespace
}  // namespace folionix::ui
