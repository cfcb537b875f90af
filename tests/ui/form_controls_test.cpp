/*
 * Drives the form widgets through real toolkit frames and checks both what they report in the
 * widget tree and what they write to their owner's values. Most tests draw once to get the widgets
 * into the tree, look up an id with only or labelled, and pass an action on that id to the next
 * frame. Others set the pointer and button, or read vertex colours from the draw list. The plain
 * TEST cases cover the helpers for text, steps and sizes, which need no frame.
 */
#include "ui/widgets/form_controls.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "toolkit_frames.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {
namespace {

using FormControlFrames = testing_frames::ToolkitFrames;

TEST_F(FormControlFrames, AChoiceChangesItsFieldOnlyWhenAnotherValueIsClicked) {
    std::uint8_t field = 1;
    bool changed_a = false, changed_b = false;
    // Both results are assigned again in each frame, so after a call to frame they describe that
    // frame alone.
    auto draw = [&] {
        changed_a = choice_value("A##t", field, 1);
        changed_b = choice_value("B##t", field, 2);
    };
    frame(draw);
    EXPECT_EQ(only("A").toggled, Toggled::True);
    EXPECT_EQ(only("B").toggled, Toggled::False);

    frame(draw, {{WidgetAction::Click, only("A").id}});  // already chosen
    EXPECT_FALSE(changed_a);
    EXPECT_EQ(field, 1);

    frame(draw, {{WidgetAction::Click, only("B").id}});
    EXPECT_TRUE(changed_b);
    EXPECT_EQ(field, 2);

    // A 64-bit field with a value above 32 bits: 1 shifted by 40 would turn into 0 if the widget
    // narrowed it on the way.
    std::uint64_t wide = 7;
    bool changed = false;
    frame([&] { changed = choice_value("Wide##t", wide, std::uint64_t{1} << 40); });
    frame([&] { changed = choice_value("Wide##t", wide, std::uint64_t{1} << 40); },
          {{WidgetAction::Click, only("Wide").id}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(wide, std::uint64_t{1} << 40);
}

// An option is drawn in the palette's check look, as the plain radio buttons are, so it keeps
// its outline on the light theme's white panels, chosen or not.
TEST_F(FormControlFrames, AChoiceIsDrawnAsThePlainRadioButton) {
    // Returns the colours of just the vertices that draw_one appends, by noting the buffer's size
    // before the call. The order is kept, so two equal results mean the same number of vertices
    // with the same colours in the same sequence.
    const auto colours_of = [&](const std::function<void()>& draw_one) {
        std::vector<ImU32> colours;
        frame([&] {
            ImDrawList& list = *ImGui::GetWindowDrawList();
            const int from = list.VtxBuffer.Size;
            draw_one();
            for (int i = from; i < list.VtxBuffer.Size; ++i) colours.push_back(list.VtxBuffer[i].col);
        });
        return colours;
    };
    for (const std::uint8_t field : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int(field));
        // A copy for each pass, because choice_value takes the field by reference and may write to
        // it.
        std::uint8_t value = field;
        const auto choice = colours_of([&] { choice_value("Option##look", value, 1); });
        const auto plain = colours_of([&] { radio_button("Option##look", field == 1); });
        EXPECT_EQ(choice, plain);
    }
}

TEST_F(FormControlFrames, AShortListEndsAt255AndStoresOnlyAnotherValue) {
    std::uint8_t field = 3;
    bool changed = true;
    // Three of the five items are given. The entry after Three carries the end marker, so neither
    // it nor the unset items behind it may be drawn.
    const std::array<ChoiceItem, 5> items{{{1, "One"}, {3, "Three"}, {choice_list_end, "Hidden"}}};
    auto draw = [&] { changed = choice_list5(field, items); };
    frame(draw);
    EXPECT_EQ(only("Three").selected, true);
    EXPECT_EQ(only("One").selected, false);
    EXPECT_TRUE(labelled("Hidden").empty()) << "the list ends at 255";

    frame(draw, {{WidgetAction::Click, only("Three").id}});  // already chosen
    EXPECT_FALSE(changed);
    EXPECT_EQ(field, 3);

    frame(draw, {{WidgetAction::Click, only("One").id}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(field, 1);
}

TEST_F(FormControlFrames, AClosedGateIgnoresClicksAndLeavesTheOwnersValues) {
    std::uint8_t field = 0;
    bool flag = false;
    // These start as true so that the false expected later must come from the widgets and not from
    // the initial values.
    bool pressed = true, toggled = true, chosen = true, recognize = true;
    auto draw = [&] {
        pressed = gated_pill_button(false, "Apply", true);
        toggled = gated_checkbox(false, "Fit to page", flag);
        chosen = gated_choice(false, field, 3, "Top-level bookmarks (2)");
        recognize = recognize_text_button(false);
    };
    frame(draw);
    EXPECT_TRUE(only("Apply").disabled);
    EXPECT_TRUE(only("Fit to page").disabled);
    EXPECT_TRUE(only("Recognize text").disabled);
    frame(draw, {{WidgetAction::Click, only("Apply").id},
                 {WidgetAction::Click, only("Fit to page").id},
                 {WidgetAction::Click, only("Top-level bookmarks (2)").id},
                 {WidgetAction::Click, only("Recognize text").id}});
    EXPECT_FALSE(pressed || toggled || chosen || recognize);
    EXPECT_FALSE(flag);
    EXPECT_EQ(field, 0);

    // The same clicks with the gate open do take effect, which shows that the closed gate was what
    // stopped them above.
    frame([&] {
        chosen = gated_choice(true, field, 3, "Top-level bookmarks (2)");
        recognize = recognize_text_button(true);
    },
          {{WidgetAction::Click, only("Top-level bookmarks (2)").id},
           {WidgetAction::Click, only("Recognize text").id}});
    EXPECT_TRUE(chosen);
    EXPECT_EQ(field, 3);
    EXPECT_TRUE(recognize);
}

TEST_F(FormControlFrames, ADropDownOpensForTheDriverAndListsItsEntriesInside) {
    // -1 means that no entry was clicked; Apple would store 0 and Pear 1.
    int chosen = -1;
    auto draw = [&] {
        // The entries and end_combo belong inside the branch: they are drawn only while the list
        // is open, and the toolkit expects an end call only after a begin that returned true.
        if (begin_combo("##fruit", "Fruit", "Apple")) {
            if (selectable("Apple##f"))
                chosen = 0;
            if (selectable("Pear##f"))
                chosen = 1;
            end_combo();
        }
    };
    frame(draw);
    EXPECT_EQ(only("Fruit").role, "ComboBox");
    EXPECT_EQ(only("Fruit").value, "Apple");
    EXPECT_TRUE(labelled("Pear").empty());

    frame(draw, {{WidgetAction::Click, only("Fruit").id}});
    // Another frame without input, so that the open state and the entries are in the tree before
    // Pear's id is looked up.
    frame(draw);
    EXPECT_EQ(only("Fruit").toggled, Toggled::True);
    frame(draw, {{WidgetAction::Click, only("Pear").id}});
    EXPECT_EQ(chosen, 1);
}

// A driver clicking with the pointer where the tree places things: the box stays where it is
// drawn while its list is open, and an entry is listed only once it is drawn where it is listed
// (the toolkit lays a list out unseen in the frame it opens, before it knows where it fits).
TEST_F(FormControlFrames, ADropDownIsListedWhereThePointerFindsIt) {
    int chosen = -1;
    auto draw = [&] {
        ImGui::SetCursorPos(ImVec2(200, 100));
        if (begin_combo("##fruit", "Fruit", "Apple", 160)) {
            if (selectable("Apple##f"))
                chosen = 0;
            if (selectable("Pear##f"))
                chosen = 1;
            end_combo();
        }
    };
    // A pointer click takes three frames: the pointer arrives, the button goes down, the button
    // comes up. The toolkit recognises a click from the change of the button between frames, so
    // these steps can't share one.
    const auto click = [&](ImVec2 at) {
        pointer = at;
        frame(draw);
        button_down = true;
        frame(draw);
        button_down = false;
        frame(draw);
    };
    frame(draw);
    // Copied before the list opens, to compare with the box's place afterwards.
    const WidgetRect box = *only("Fruit").bounds;
    click(centre(only("Fruit")));
    EXPECT_EQ(only("Fruit").toggled, Toggled::True);
    EXPECT_EQ(only("Fruit").bounds, box);
    // Waits up to three frames for the entry to be listed. The bound makes a list that never
    // appears fail at the next assertion instead of looping for ever.
    for (int i = 0; i < 3 && labelled("Pear").empty(); ++i)
        frame(draw);
    ASSERT_EQ(labelled("Pear").size(), 1u);
    const WidgetNode pear = only("Pear");
    // The entry must lie below the box, with one point of tolerance at the shared edge.
    EXPECT_GE(pear.bounds->y0, box.y1 - 1);
    click(centre(pear));
    EXPECT_EQ(chosen, 1);
}

// Under the pointer a text field takes the theme's hover fill; a disabled one keeps its own.
TEST_F(FormControlFrames, ATextFieldUnderThePointerTakesTheHoverFillUnlessDisabled) {
    const ImU32 hover = theme::packed(theme::palette().hover_bg);
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        std::string text = "abc";
        bool filled = false;
        auto draw = [&] {
            ImGui::BeginDisabled(!enabled);
            limited_text_field("##hovered", "Hovered", text, 64, 160);
            ImGui::EndDisabled();
            // Cleared in each frame, so the result tells of the last frame drawn and not of an
            // earlier one.
            filled = false;
            for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer)
                filled = filled || v.col == hover;
        };
        // Takes away the pointer that the first pass left over the field, so that each pass begins
        // without hover.
        pointer.reset();
        frame(draw);
        EXPECT_FALSE(filled);
        pointer = centre(only("Hovered"));
        // Drawn twice, so that a fill that follows the hover found in the frame before has time to
        // appear.
        frame(draw);
        frame(draw);
        EXPECT_EQ(filled, enabled);
    }
}

TEST_F(FormControlFrames, ATextFieldKeepsAtMostItsLimitOfCharacters) {
    // A stored text longer than allowed is cut, counting characters rather than bytes.
    std::string text;
    // Each é takes two bytes in UTF-8: 70 characters are 140 bytes, and the 64 that are kept are
    // 128. A limit counted in bytes would leave 64.
    for (int i = 0; i < 70; ++i)
        text += "é";
    frame([&] { limited_text_field("##name", "Name", text, 64); });
    EXPECT_EQ(text.size(), 128u);
    EXPECT_EQ(only("Name").role, "TextInput");

    // Typing past the limit stops at it (focusing selects the old text, which typing replaces).
    std::string typed = "abc";
    auto draw = [&] { limited_text_field("##typed", "Typed", typed, 4); };
    frame(draw);
    frame(draw, {{WidgetAction::Focus, only("Typed").id}});
    frame(draw);
    // Typed characters are queued for the next frame, so the field must already have the focus.
    // The five letters replace abc, and the limit of four drops the h.
    ImGui::GetIO().AddInputCharactersUTF8("defgh");
    frame(draw);
    frame(draw);
    EXPECT_EQ(typed, "defg");
}

TEST(FirstCodePoints, CutsBetweenCharactersAndDropsABrokenTail) {
    struct Case {
        std::string_view text;
        std::size_t max;
        std::string_view kept;
    };
    // The last case ends in the first two bytes of a three-byte character. They are dropped
    // although the limit of 5 leaves room for more.
    const Case cases[] = {
        {"abc", 5, "abc"}, {"abc", 2, "ab"},      {"abc", 0, ""},
        {"éé", 1, "é"},    {"日本語", 2, "日本"}, {"a\xE6\x97", 5, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_code_points(c.text, c.max), c.kept) << c.text;
}

TEST(SnapToStep, MovesToTheNearestStepFromTheLowestValueWithinTheRange) {
    struct Case {
        float value, min, max, step, snapped;
    };
    // Steps are counted from the minimum, not from zero. For 37, (37 - 10) / 5 is 5.4, which
    // rounds to 5 steps and gives 35; for 38 it is 5.6, which gives 6 steps and 40. Values outside
    // the range end at its nearer limit.
    const Case cases[] = {{37, 10, 100, 5, 35},     {38, 10, 100, 5, 40},   {13, 10, 100, 5, 15},
                          {2.3f, 0.5f, 12, 0.5f, 2.5f}, {0.7f, 0.5f, 12, 0.5f, 0.5f},
                          {0.2f, 0, 12, 0.5f, 0},   {11.9f, 0.5f, 12, 0.5f, 12},
                          {250, 10, 100, 5, 100},  {-3, 10, 100, 5, 10}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(snap_to_step(c.value, c.min, c.max, c.step), c.snapped) << c.value;
    // Comparisons with NaN are false, so an ordinary clamp could let it through; the result must
    // be the minimum.
    EXPECT_EQ(snap_to_step(std::nanf(""), 10, 100, 5), 10);
}

// At the middle of the range the grip lies under the number; the part of the number on it is
// printed in the track's colour, so it stays readable on a grip painted in the text colour.
TEST_F(FormControlFrames, ASliderReprintsTheNumberWhereTheGripCoversIt) {
    // 55 is halfway between 10 and 100, which puts the grip at the middle of the track.
    float value = 55;
    frame([&] {
        ImGui::SetNextItemWidth(200);
        stepped_slider("##reprint", "Reprint", value, 10, 100, 5, "%.0f %%");
    });
    const WidgetRect track = *only("Reprint").bounds;
    EXPECT_EQ(only("Reprint").value, "55");
    ImVec4 ink = ImGui::GetStyleColorVec4(ImGuiCol_FrameBg);
    // The style's frame colour may be translucent, while the reprinted digits are expected in its
    // opaque form.
    ink.w = 1;
    const ImU32 reprinted = ImGui::ColorConvertFloat4ToU32(ink);
    const float middle = (track.x0 + track.x1) / 2;
    const float grip = ImGui::GetStyle().GrabMinSize;
    std::size_t on_grip = 0;
    for (const ImDrawVert& v : ImGui::FindWindowByName("Frame##frames")->DrawList->VtxBuffer) {
        if (v.col == reprinted)
            on_grip += std::abs(v.pos.x - middle) <= grip / 2 + 1 && v.pos.y >= track.y0 &&
                       v.pos.y <= track.y1;
    }
    EXPECT_GT(on_grip, 0u) << "no part of the number is reprinted on the grip";
}

// The result is used as a printf format, where a single percent sign would begin a conversion, so
// the one in the suffix is doubled.
TEST(SliderFormat, KeepsASuffixsPercentSignAsText) {
    EXPECT_EQ(slider_format("%.0f", " %"), "%.0f %%");
    EXPECT_EQ(slider_format("%.1f", " pt"), "%.1f pt");
}

TEST(ModalFrame, TheBodyIsAtMost120PointsShorterThanTheWindowButNeverUnder200) {
    // 1000 - 120 is 880, and 320 - 120 is exactly the floor of 200. For 250 the difference of 130
    // is raised to 200.
    EXPECT_EQ(dialogs::body_max_height(1000), 880);
    EXPECT_EQ(dialogs::body_max_height(320), 200);
    EXPECT_EQ(dialogs::body_max_height(250), 200);
}

TEST(PropertyRowTexts, UnknownValuesReadAsTheFirstLabel) {
    EXPECT_EQ(alignment_text(0), "Left");
    EXPECT_EQ(alignment_text(1), "Center");
    EXPECT_EQ(alignment_text(2), "Right");
    EXPECT_EQ(alignment_text(3), "Left");
    // The greatest 64-bit value would become -1 if it were narrowed to a signed int, so this also
    // covers a lookup that narrows before its range check.
    EXPECT_EQ(alignment_text(~std::uint64_t{0}), "Left");
    EXPECT_EQ(yes_no_text(true), "Yes");
    EXPECT_EQ(label_of(line_style_labels, 4), "Underline");
    EXPECT_EQ(label_of(button_style_labels, 9), "Check");
}

TEST_F(FormControlFrames, AnUntickedPropertyRowShowsAGreyedEditorAndItsMixedState) {
    // The row starts unticked and mixed, so its editor must be greyed and the Mixed label shown.
    PropertyRow<bool> row{false, true, false};
    auto draw = [&] {
        if (ImGui::BeginTable("##props", 3)) {
            property_row("Read Only", row, [&](bool& value) { yes_no_combo("Read Only", value); });
            ImGui::EndTable();
        }
    };
    frame(draw);
    const auto combos = labelled("Read Only");
    ASSERT_EQ(combos.size(), 2u);  // the tick box and the drop-down
    for (const WidgetNode& node : combos) {
        EXPECT_EQ(node.disabled, node.role == "ComboBox") << node.role;
    }
    EXPECT_EQ(labelled("Mixed").size(), 1u);

    // combos is a copy of the nodes, so drawing a frame inside the loop doesn't change the list
    // being walked.
    for (const WidgetNode& node : combos) {
        if (node.role == "CheckBox")
            frame(draw, {{WidgetAction::Click, node.id}});
    }
    EXPECT_TRUE(row.apply);
    // The row is drawn again with apply already set, since the frame that took the click may have
    // drawn the editor still greyed.
    frame(draw);
    for (const WidgetNode& node : labelled("Read Only"))
        EXPECT_FALSE(node.disabled) << node.role;

    row.mixed = false;
    frame(draw);
    EXPECT_TRUE(labelled("Mixed").empty());
}

}  // namespace
}  // namespace folionix::ui::widgets
