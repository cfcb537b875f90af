#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "../toolkit_frames.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/widgets/comment_card_pieces.hpp"
#include "ui/window/widgets/panel_fields.hpp"

namespace folionix::ui {
namespace {

class CommentCardPieces : public testing_frames::ToolkitFrames {
  protected:
    // One frame of the box with this frame's key events; the toolkit sees Enter held as the
    // window's back end would report it.
    bool box(std::vector<KeyEvent> keys, bool plain_enter_submits, bool enter_down = false,
             bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
        io.KeysDown[GLFW_KEY_ENTER] = enter_down;
        io.KeyShift = shift;
        FrameInput input;
        input.keys = std::move(keys);
        bool submitted = false;
        frame([&] {
            submitted = panels::hinted_text_box("##reply", "Add a reply", text, 300, input,
                                                plain_enter_submits);
        });
        consumed = 0;
        for (const KeyEvent& key : input.keys)
            consumed += key.consumed ? 1 : 0;
        return submitted;
    }
    void focus(bool plain_enter_submits) {
        box({}, plain_enter_submits);
        frame(
            [&] {
                FrameInput none;
                panels::hinted_text_box("##reply", "Add a reply", text, 300, none,
                                        plain_enter_submits);
            },
            {{WidgetAction::Focus, only("Add a reply").id}});
        box({}, plain_enter_submits);
    }

    std::string text = "first";
    int consumed = 0;
};

TEST_F(CommentCardPieces, EnterSubmitsByTheBoxsRuleAndNeverWithShiftOrAlt) {
    struct Case {
        std::uint8_t mods;
        bool plain_enter_submits, submits;
    };
    const Case cases[] = {
        {0, true, true},         {ModCtrl, true, true},
        {ModShift, true, false}, {ModAlt, true, false},
        {0, false, false},       {ModCtrl, false, true},
        {ModSuper, false, true}, {ModCtrl | ModShift, false, false},
    };
    for (const Case& c : cases) {
        focus(c.plain_enter_submits);
        const bool submitted = box({{GLFW_KEY_ENTER, c.mods, true, false}}, c.plain_enter_submits);
        EXPECT_EQ(submitted, c.submits) << int(c.mods) << c.plain_enter_submits;
        EXPECT_EQ(consumed, c.submits ? 1 : 0) << int(c.mods) << c.plain_enter_submits;
    }
    // Without the focus nothing is taken.
    box({}, true);
    frame([] {});
    EXPECT_FALSE(box({{GLFW_KEY_ENTER, 0, true, false}}, true));
}

TEST_F(CommentCardPieces, ATakenEnterBreaksNoLineAndOthersDo) {
    focus(true);
    // Two presses in one frame: both taken, one submission, and the toolkit saw neither.
    EXPECT_TRUE(
        box({{GLFW_KEY_ENTER, 0, true, false}, {GLFW_KEY_KP_ENTER, 0, true, false}}, true, true));
    EXPECT_EQ(consumed, 2);
    EXPECT_EQ(text, "first");
    box({}, true);  // released

    focus(true);
    EXPECT_FALSE(box({{GLFW_KEY_ENTER, ModShift, true, false}}, true, true, true));
    EXPECT_EQ(text.size(), 6u);
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST_F(CommentCardPieces, ReplyHeaderAndLineEndings) {
    frame([] { comments::reply_header({std::nullopt, "2024-03-05 10:20"}, theme::palette()); });
    EXPECT_EQ(labelled("Reply").size(), 1u);
    EXPECT_EQ(labelled("2024-03-05 10:20").size(), 1u);
    frame([] { comments::reply_header({"Ann Lee", std::nullopt}, theme::palette()); });
    EXPECT_EQ(labelled("Ann Lee").size(), 1u);
    EXPECT_TRUE(labelled("Reply").empty());
    // The toolkit draws left to right: a Hebrew author reaches it turned, to read right to left.
    frame([] { comments::reply_header({"\u05D0\u05D1\u05D2", std::nullopt}, theme::palette()); });
    EXPECT_EQ(labelled("\u05D2\u05D1\u05D0").size(), 1u) << "the author is drawn in reading order";

    std::uint8_t style = 4;
    bool changed = false;
    const auto menu = [&] { changed = comments::line_ending_choices(style); };
    frame(menu);
    ASSERT_EQ(labelled("Reverse closed arrow").size(), 1u);
    frame(menu, {{WidgetAction::Click, only("Slash").id}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(style, 9);
    frame(menu, {{WidgetAction::Click, only("Slash").id}});
    EXPECT_FALSE(changed);
    EXPECT_EQ(style, 9);
}

TEST(CommentCardLooks, KindIconsAndReviewStatusStyles) {
    const std::pair<std::string_view, std::string_view> icons[] = {
        {"Ink", "pencil"},           {"Line", "move-right"},
        {"Caret", "text-select"},    {"Redact", "rectangle-horizontal"},
        {"PolyLine", "pen-tool"},    {"FileAttachment", "paperclip"},
        {"Text", "message-square-text"}, {"ink", "message-square-text"},
    };
    for (const auto& [subtype, icon] : icons)
        EXPECT_EQ(comments::card_kind_icon(subtype), icon) << subtype;

    const auto accepted = comments::status_style("Accepted");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->icon, "thumbs-up");
    EXPECT_EQ(accepted->colour, IM_COL32(0x2d, 0x9d, 0x5b, 255));
    EXPECT_EQ(comments::status_style("Rejected")->colour, IM_COL32(0xd3, 0x2f, 0x2f, 255));
    EXPECT_EQ(comments::status_style("Cancelled")->icon, "circle-x");
    EXPECT_EQ(comments::status_style("Completed")->icon, "check");
    for (std::string_view none : {"None", "", "accepted", "Marked"})
        EXPECT_FALSE(comments::status_style(none)) << none;
}

TEST(CommentCardLooks, SwatchChannelsAreLimitedAndTruncated) {
    EXPECT_EQ(comments::swatch_colour({0.5, 1.0, 0.0}), IM_COL32(127, 255, 0, 255));
    // A channel outside 0..1 must not spill into its neighbours.
    EXPECT_EQ(comments::swatch_colour({1.5, -0.2, 0.999}), IM_COL32(255, 0, 254, 255));
}

TEST(CommentBadge, LightIconColoursAreDarkenedOnlyInTheLightTheme) {
    struct Case {
        std::uint32_t colour;
        bool dark;
        std::uint32_t painted;
    };
    const Case cases[] = {
        {IM_COL32(255, 239, 0, 255), false, IM_COL32(140, 131, 0, 255)},
        {IM_COL32(150, 150, 150, 128), false, IM_COL32(150, 150, 150, 128)},  // exactly 150
        {IM_COL32(151, 151, 151, 128), false, IM_COL32(83, 83, 83, 255)},
        {IM_COL32(201, 201, 201, 255), false, IM_COL32(110, 110, 110, 255)},  // 110.55 truncated
        {IM_COL32(255, 239, 0, 40), true, IM_COL32(255, 239, 0, 40)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comments::badge_icon_colour(c.colour, c.dark), c.painted)
            << std::hex << c.colour << (c.dark ? " dark" : " light");
    }
}

TEST_F(CommentCardPieces, BadgeTakesItsSquareInTheLayout) {
    ImVec2 before, after, item;
    frame([&] {
        before = ImGui::GetCursorScreenPos();
        comments::kind_icon_badge(IM_COL32_BLACK, false, "pencil", "AL", IM_COL32(255, 0, 0, 255));
        item = ImGui::GetItemRectSize();
        after = ImGui::GetCursorScreenPos();
    });
    EXPECT_EQ(item.x, 26);
    EXPECT_EQ(item.y, 26);
    EXPECT_GE(after.y - before.y, 26);
}

}  // namespace
}  // namespace folionix::ui
