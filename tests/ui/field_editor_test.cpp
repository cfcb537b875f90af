/*
 * Checks the text box that edits a form field on the page, first its rules as plain functions and
 * then the box itself in drawn toolkit frames. The rules cover font size, box size, character
 * limit, caret position, the end of an edit and recalculated values. The frame tests share a call,
 * which carries the field's geometry and the answers of a frame, and a state, which carries the
 * edit from frame to frame. Input is queued before a draw and its effect is read after it, so the
 * order and number of draws matter.
 */
#include "ui/canvas/field_editor.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "toolkit_frames.hpp"
#include "ui/canvas/field_editor_rules.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/forms/date_grid.hpp"

namespace folionix::ui::canvas {
namespace {

// A measurer whose every character is half the size wide, lines 1.2 sizes high, wrapping by
// characters.
FieldTextMeasure half_em_measure() {
    return {[](std::string_view text, float size) { return 0.5f * size * text.size(); },
            [](std::string_view text, float size, float wrap) {
                // For 40 characters at size 10 and a wrap width of 120, 24 fit on a line, so there
                // are two lines, 24 high. The lower bounds of 1 keep a very narrow box from
                // dividing by zero and give an empty text one line.
                const float per_line = std::max(1.0f, std::floor(wrap / (0.5f * size)));
                const float lines = std::max(1.0f, std::ceil(text.size() / per_line));
                return lines * 1.2f * size;
            }};
}

TEST(FieldEditorRules, FontSizeIsTheAppearancesOrFitsTheText) {
    constexpr std::uint32_t multiline = kFieldMultilineFlag;
    constexpr std::uint32_t comb = kFieldCombFlag;
    const std::string wide(40, 'w');  // 240 wide at 12
    struct Case {
        const char* what;
        std::string_view da;
        std::uint32_t flags;
        std::optional<std::uint32_t> max_length;
        double width, height;
        std::string_view text;
        float size;
    };
    // Without a usable named size the box height decides: 16 leaves 10, and 10 / 1.15 is about
    // 8.7. A height of 26 would give more than 12, which is the most, and a height of 8 ends at
    // the least, 4. A named size of 900 is cut to 300 but not fitted to its box.
    const Case cases[] = {
        {"named size", "/Helv 10 Tf 0 g", 0, {}, 500, 500, "x", 10},
        {"named size at most 300", "/Helv 900 Tf", 0, {}, 50, 10, "x", 300},
        {"0 Tf sizes to the box", "/Helv 0 Tf", 0, {}, 200, 26, "hi", 12},
        {"no Tf sizes to the box", "0 g", 0, {}, 200, 26, "hi", 12},
        {"Tf first sizes to the box", "Tf 10", 0, {}, 200, 16, "hi", 10 / 1.15f},
        {"twice too wide at 12 halves", "", 0, {}, 126, 26, wide, 6},
        {"never below 4", "", 0, {}, 16, 26, wide, 4},
        {"a low box", "", 0, {}, 200, 8, "hi", 4},
        {"a comb field measures no text", "", comb, 10u, 126, 26, wide, 12},
        {"a multi-line field shrinks by halves", "", multiline, {}, 126, 30, wide, 10},
        {"a multi-line field too small at any size", "", multiline, {}, 10, 8, wide, 4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(field_editor_font_size(c.da, c.flags, c.max_length, c.width, c.height, c.text,
                                           half_em_measure()),
                    c.size, 1e-4)
            << c.what;
    }
}

TEST(DatePickerMonth, OpensOnTheTextsOrTodaysMonthAndFollowsNewDatesOnly) {
    using forms::CalendarDate;
    using forms::ShownMonth;
    // Today, the typed date and the month paged to below lie in different months, so each answer
    // shows which of them was taken.
    const CalendarDate today{2026, 12, 20};
    const CalendarDate typed{2024, 3, 5};
    EXPECT_EQ(forms::picker_month_for({0, 0}, true, std::nullopt, today), (ShownMonth{2026, 12}));
    EXPECT_EQ(forms::picker_month_for({0, 0}, false, typed, today), (ShownMonth{2024, 3}));
    // Paged to another month: it stays while the text is the same or does not parse.
    EXPECT_EQ(forms::picker_month_for({2025, 7}, false, typed, today), (ShownMonth{2025, 7}));
    // The text has changed but gives no date: the month paged to stays and does not jump to
    // today's.
    EXPECT_EQ(forms::picker_month_for({2025, 7}, true, std::nullopt, today), (ShownMonth{2025, 7}));
    EXPECT_EQ(forms::picker_month_for({2025, 7}, true, typed, today), (ShownMonth{2024, 3}));
}

TEST(FieldEditorRules, BoxFollowsTheFieldAtThePagesScale) {
    struct Case {
        const char* what;
        float width, height, font, scale;
        bool multiline;
        std::uint32_t flags;
        float font_points, box_width;
        std::uint32_t rows;
    };
    // The expected widths follow width + 6 - 6 x scale: 100 at scale 1, 105.4 at 0.1 and 94 at 2.
    // A width of 2 at scale 10 would be negative and becomes 1. The font is size times scale, held
    // between 3 and 64, and NaN ends at 3. For rows, 40 / 15.6 is about 2.6 and counts as 2.
    const Case cases[] = {
        {"a 2-point font is shown at 3", 100, 20, 20, 0.1f, false, 0, 3, 105.4f, 1},
        {"a 100-point font is shown at 64", 100, 20, 100, 1, false, 0, 64, 100, 1},
        {"30 high holds 1 row of 12 points (30 / 15.6)", 100, 30, 12, 1, true, 0, 12, 100, 1},
        {"40 high holds 2 rows", 100, 40, 12, 1, true, 0, 12, 100, 2},
        {"a one-line field has one row however high", 100, 400, 12, 1, false, 0, 12, 100, 1},
        {"too low for a row still has one", 100, 5, 12, 1, true, 0, 12, 100, 1},
        {"margins scale with the page", 100, 20, 10, 2, false, 0, 20, 94, 1},
        {"never narrower than 1", 2, 20, 10, 10, false, 0, 64, 1, 1},
        {"no usable font size", 100, 20, std::nanf(""), 1, false, 0, 3, 100, 1},
    };
    for (const Case& c : cases) {
        const FieldEditorBox box = field_editor_box(c.width, c.height, c.font, c.scale, c.multiline,
                                                    c.flags, std::nullopt);
        EXPECT_FLOAT_EQ(box.font_points, c.font_points) << c.what;
        EXPECT_FLOAT_EQ(box.width, c.box_width) << c.what;
        EXPECT_EQ(box.rows, c.rows) << c.what;
    }
    // The password bit is recognised with the multi-line bit set beside it, and the maximum length
    // comes through as the character limit.
    const FieldEditorBox secret =
        field_editor_box(100, 20, 12, 1, false, kFieldPasswordFlag | kFieldMultilineFlag, 5u);
    EXPECT_TRUE(secret.password);
    EXPECT_EQ(secret.char_limit, 5u);
    EXPECT_FALSE(field_editor_box(100, 20, 12, 1, false, 0, std::nullopt).password);
}

TEST(FieldEditorRules, TheLimitCutsWhatWasJustTypedInCharactersNotBytes) {
    // The caret and both numbers of the cut, start and length, are byte offsets, while the limit
    // counts characters.
    struct Case {
        const char* what;
        std::string text;
        std::size_t caret;
        std::uint32_t limit;
        std::optional<std::pair<std::size_t, std::size_t>> cut;
    };
    // The cut ends at the caret, where the new text was typed. "abXYZcd" has 7 characters for a
    // limit of 5, so the two before caret 5 go, bytes 3 and 4. In the multi-byte case one
    // character is too many, and it takes two bytes. With the caret at 0 nothing stands before it,
    // so the cut runs forward.
    const Case cases[] = {
        {"within the limit", "abcde", 5, 5, std::nullopt},
        {"a sixth character at the end", "abcdef", 6, 5, std::pair<std::size_t, std::size_t>{5, 1}},
        {"typed in the middle", "abXcd", 3, 4, std::pair<std::size_t, std::size_t>{2, 1}},
        {"a paste keeps only what fits", "abXYZcd", 5, 5,
         std::pair<std::size_t, std::size_t>{3, 2}},
        {"multi-byte characters count once", "a\xc3\xa9\xc3\xbc", 5, 2,
         std::pair<std::size_t, std::size_t>{3, 2}},
        {"five accented letters fit a limit of 5", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 10,
         5, std::nullopt},
        {"caret at the start cuts after it", "abcdef", 0, 4,
         std::pair<std::size_t, std::size_t>{0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(over_limit_span(c.text, c.caret, c.limit), c.cut) << c.what;
    }
}

TEST(FieldEditorRules, AClickFindsTheNearestCharacterOnItsLine) {
    // Ten points per character, whatever the character.
    const TextWidth width_of = [](std::string_view run) {
        // UTF-8 continuation bytes begin with the bits 10, so the mask counts the first byte of
        // each character: two accented letters and an x are five bytes but 30 points wide.
        float chars = 0;
        for (const char c : run)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return chars * 10;
    };
    struct Case {
        const char* what;
        std::string text;
        float x, y;
        std::size_t index;
    };
    const Case cases[] = {
        {"left of the text", "hello", -4, 0, 0},
        {"nearer the left boundary", "hello", 23, 0, 2},
        {"nearer the right boundary", "hello", 27, 0, 3},
        {"past the end", "hello", 400, 0, 5},
        {"second line", "ab\ncde", 12, 15, 4},
        {"below the last line", "ab\ncde", 400, 90, 6},
        {"above the first line", "ab\ncde", 12, -20, 1},
        {"counted in characters, not bytes", "\xc3\xa9\xc3\xa9x", 21, 0, 2},
        {"empty text", "", 50, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_char_index(c.text, c.x, c.y, 10, width_of), c.index) << c.what;
    }
}

TEST(FieldEditorRules, KeysAndFocusEndTheEditAsAsked) {
    struct Case {
        const char* what;
        FieldEditorFrame frame;
        FieldEditorEnd end;
    };
    // Starts from a default frame and applies the given setters one after the other, so a case
    // names just what happened in it.
    auto frame = [](auto&&... set) {
        FieldEditorFrame f;
        (set(f), ...);
        return f;
    };
    const auto escape = [](FieldEditorFrame& f) { f.escape = true; };
    const auto tab = [](FieldEditorFrame& f) { f.tab = true; };
    const auto shift = [](FieldEditorFrame& f) { f.shift = true; };
    const auto enter = [](FieldEditorFrame& f) { f.enter = true; };
    const auto lost = [](FieldEditorFrame& f) { f.lost_focus = true; };
    const auto multi = [](FieldEditorFrame& f) { f.multiline = true; };
    const auto picker = [](FieldEditorFrame& f) { f.pointer_in_date_picker = true; };
    const auto keep = [](FieldEditorFrame& f) { f.keep_focus = true; };
    // The cases fix which event wins when several come together. Escape beats the lost focus, the
    // date picker beats keep_focus, and Enter in a multi-line box keeps the edit open even though
    // the lost focus alone would commit it.
    const Case cases[] = {
        {"nothing happened", frame(), FieldEditorEnd::Editing},
        {"Escape cancels even as the focus goes", frame(escape, lost), FieldEditorEnd::Cancel},
        {"Tab moves on without committing", frame(tab, lost), FieldEditorEnd::NextField},
        {"Shift+Tab moves back", frame(tab, shift, lost), FieldEditorEnd::PreviousField},
        {"Enter in a one-line field commits", frame(enter, lost), FieldEditorEnd::Commit},
        {"Enter in a multi-line field is a new line", frame(enter, lost, multi),
         FieldEditorEnd::Editing},
        {"a multi-line field commits when the focus goes", frame(lost, multi),
         FieldEditorEnd::Commit},
        {"into the date picker", frame(lost, picker, keep), FieldEditorEnd::IntoDatePicker},
        {"kept focus comes back", frame(lost, keep), FieldEditorEnd::TakeFocusBack},
        {"focus kept: no loss, no change", frame(keep), FieldEditorEnd::Editing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field_editor_end(c.frame), c.end) << c.what;
    }
}

TEST(FieldEditorRules, ARecalculatedValueReplacesOnlyUntypedText) {
    struct Case {
        const char* what;
        const char* opened;
        const char* typed;
        const char* value;
        std::optional<std::string> shown;
    };
    // The text is replaced when the typed text still equals the opened one and the new value
    // differs from it. An emptied value is a replacement by "", not the absence of one.
    const Case cases[] = {
        {"a total recalculated after the edit began", "10", "10", "7", "7"},
        {"emptied by a script", "10", "10", "", ""},
        {"unchanged value", "7", "7", "7", std::nullopt},
        {"typed text is the user's", "10", "104", "7", std::nullopt},
        {"typed back to what it was, then recalculated", "10", "10", "10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refreshed_editor_text(c.opened, c.typed, c.value), c.shown) << c.what;
}

// The box drawn in real frames: focus, typing, keys and the commit.
class FieldEditorFrames : public testing_frames::ToolkitFrames {
  protected:
    // Indices into the toolkit's KeysDown array. SetUp enters them in KeyMap, which tells the
    // toolkit which index stands for which key, so they must differ from one another.
    static constexpr int kEscape = 256;
    static constexpr int kEnter = 257;
    static constexpr int kTab = 258;

    void SetUp() override {
        // GetIO needs a current toolkit context, so the base set-up has to run before it.
        ToolkitFrames::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Tab] = kTab;
        // The opened and the current text start out equal, which counts as nothing typed yet.
        state.editor = FieldEditorText{"name", 1, "abc", "abc"};
        state.focus = true;
        call.rect_min = ImVec2(100, 100);
        call.rect_max = ImVec2(300, 120);
    }

    void draw() {
        frame([&] {
            // cancel and tab are the answers of a single frame, so they are reset before each one.
            // For tab, 2 means no key, 1 the next field and 0 the previous one.
            call.cancel = false;
            call.tab = 2;
            show_field_editor(call, state, [&](FieldEditorState& s) {
                // Ends the edit as the box's owner would: the text is copied first, then the
                // editor is cleared, and later frames have nothing left to commit.
                committed.push_back(s.editor->text);
                s.editor.reset();
            });
        });
    }
    // Holds the key down for one frame. The toolkit notices the release in the next frame drawn,
    // so pressing the same key twice needs a draw in between.
    void press(int key) {
        ImGui::GetIO().KeysDown[key] = true;
        draw();
        ImGui::GetIO().KeysDown[key] = false;
    }

    FieldEditorCall call;
    FieldEditorState state;
    std::vector<std::string> committed;
};

TEST_F(FieldEditorFrames, FocusPutsTheCaretAtTheEndAndTypingStopsAtTheLimit) {
    call.max_length = 5;
    state.caret_to_end = true;
    draw();
    EXPECT_FALSE(state.focus) << "the request is taken by the first frame";
    EXPECT_FALSE(state.caret_to_end);
    // Focus requested in one frame takes hold in a later one, so a second frame is drawn before
    // anything is typed.
    draw();
    // The literal is split because a hex escape takes in all hex digits that follow it, and the f
    // would otherwise become part of \xa9.
    ImGui::GetIO().AddInputCharactersUTF8(
        "d\xc3\xa9"
        "fg");
    draw();
    EXPECT_EQ(state.editor->text, "abcd\xc3\xa9") << "typed after the text, five characters kept";
    EXPECT_TRUE(committed.empty());

    // The key frame commits once and the callback clears the editor. The accented letter takes two
    // bytes, so the five characters kept are six bytes long.
    press(kEnter);
    EXPECT_EQ(committed, std::vector<std::string>{"abcd\xc3\xa9"});
    EXPECT_FALSE(state.editor.has_value());
    draw();  // an empty area, nothing more
    EXPECT_EQ(committed.size(), 1u);
}

TEST_F(FieldEditorFrames, AnActiveBoxTakesInAReplacedText) {
    state.caret_to_end = true;
    draw();
    draw();
    ASSERT_EQ(ImGui::GetActiveID() != 0, true);
    // The field's value was recalculated while the box had the keyboard.
    state.editor->text = state.editor->opened = "7";
    // An active toolkit box edits a buffer of its own and writes it back, so changing the editor's
    // text is not enough. The flag makes the box take the new text in and is cleared once that is
    // done.
    state.reload_text = true;
    draw();
    EXPECT_FALSE(state.reload_text);
    ImGui::GetIO().AddInputCharactersUTF8("5");
    draw();
    EXPECT_EQ(state.editor->text, "75") << "the box wrote its own old copy back";
}

// Characters above U+FFFF in the value, typed, replaced from outside or counted against the
// limit stay whole: the toolkit's 16-bit box once gave them back as U+FFFD followed by NULs.
TEST_F(FieldEditorFrames, CharactersAboveSixteenBitsSurviveTheBox) {
    // The lead byte F0 starts a four-byte UTF-8 sequence, so each of these strings holds a
    // character above U+FFFF.
    const std::string kanji = "\xF0\xA0\xAE\xB7\xE9\x87\x8E \xE5\xA4\xAA\xE9\x83\x8E";
    const std::string smile = "\xF0\x9F\x98\x80";
    const std::string clef = "\xF0\x9D\x84\x9E";
    const struct {
        const char* what;
        std::string value;
        std::optional<std::uint32_t> limit;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"a letter after an ideograph", kanji, {}, "Z", kanji + "Z"},
        {"a letter after two symbols", "smile " + smile + " and " + clef + " clef", {}, "Z",
         "smile " + smile + " and " + clef + " clefZ"},
        {"a typed emoji", "abc", {}, smile, "abc" + smile},
        {"the limit counts each as one", smile + clef, 3, "ab", smile + clef + "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state = {};
        // A field of its own each, as the box of one field keeps its caret for the next edit.
        state.editor = FieldEditorText{c.what, 1, c.value, c.value};
        state.focus = state.caret_to_end = true;
        call.max_length = c.limit;
        committed.clear();
        draw();
        draw();
        EXPECT_EQ(state.editor->text, c.value) << "opening the box changed the value";
        // With a limit of 3 and two symbols already there, one place is left: of "ab" the a stays
        // and the b is cut.
        queue_typed_text(ImGui::GetIO(), c.typed);
        draw();
        press(kEnter);
        EXPECT_EQ(committed, std::vector<std::string>{c.kept});
        // Takes the keyboard from the box, so that the next case starts with its own focus
        // request.
        ImGui::ClearActiveID();
    }
    // A value put in from outside while the box has the keyboard.
    state = {};
    state.editor = FieldEditorText{"name", 1, "7", "7"};
    state.focus = state.caret_to_end = true;
    // The call outlives the loop and still carries the limit of 3 from the last case.
    call.max_length.reset();
    draw();
    draw();
    state.editor->text = state.editor->opened = clef + "7";
    state.reload_text = true;
    draw();
    ImGui::GetIO().AddInputCharactersUTF8("5");
    draw();
    EXPECT_EQ(state.editor->text, clef + "75");
}

TEST_F(FieldEditorFrames, EscapeAndTabAnswerWithoutCommitting) {
    draw();
    draw();
    press(kTab);
    EXPECT_EQ(call.tab, 1);
    draw();  // the key comes up
    EXPECT_EQ(call.tab, 2);
    // Shift is held just for the key frame, which turns the answer from 1, the next field, into 0,
    // the previous one.
    ImGui::GetIO().KeyShift = true;
    press(kTab);
    ImGui::GetIO().KeyShift = false;
    EXPECT_EQ(call.tab, 0);
    state.focus = true;
    draw();
    draw();
    // The text is still the opened "abc", so Escape cancels at once and no question is asked.
    press(kEscape);
    EXPECT_TRUE(call.cancel);
    EXPECT_TRUE(committed.empty());
}

TEST_F(FieldEditorFrames, EscapeOverTypedTextAsksAndKeepsTheText) {
    state.caret_to_end = true;
    draw();
    draw();
    // The text now differs from the opened one, which is what makes Escape ask before dropping it.
    ImGui::GetIO().AddInputCharactersUTF8("d");
    draw();
    press(kEscape);
    EXPECT_FALSE(call.cancel) << "typed text is not dropped without asking";
    EXPECT_TRUE(state.asking_discard);
    EXPECT_EQ(state.editor->text, "abcd") << "the box's own Escape would have put back \"abc\"";
    // This frame also lets the key come up, so the Escape below counts as a new press.
    draw();
    EXPECT_TRUE(committed.empty()) << "the box that lost the keys waits without committing";
    press(kEscape);  // on the question: back to the text
    EXPECT_FALSE(state.asking_discard);
    EXPECT_FALSE(call.cancel);
    EXPECT_TRUE(state.editor.has_value());
}

TEST_F(FieldEditorFrames, AClickIntoTheDatePickerKeepsTheEditOpen) {
    // Left, top, right and bottom of the picker. The press at 100, 130 hits its corner, which
    // counts as inside.
    state.date_picker_rect = std::array<float, 4>{100, 130, 200, 230};
    draw();
    draw();
    ASSERT_NE(ImGui::GetActiveID(), 0u);
    // Press outside the box, inside the picker (on its edge): the box loses the focus.
    pointer = ImVec2(100, 130);
    // The pointer arrives one frame before the button goes down and the release gets a frame of
    // its own, so the toolkit sees hover, press and release in turn.
    draw();
    button_down = true;
    draw();
    button_down = false;
    draw();
    EXPECT_TRUE(committed.empty());
    EXPECT_TRUE(state.editor.has_value());

    // The same press elsewhere commits.
    state.focus = true;
    pointer.reset();
    draw();
    draw();
    // This point lies outside both the box, which ends at 300, 120, and the picker, which ends at
    // 200, 230.
    pointer = ImVec2(500, 350);
    draw();
    button_down = true;
    draw();
    button_down = false;
    draw();
    EXPECT_EQ(committed, std::vector<std::string>{"abc"});
}

TEST_F(FieldEditorFrames, EnterInAMultilineFieldIsANewLine) {
    call.field_flags = kFieldMultilineFlag;
    call.rect_max = ImVec2(300, 160);
    state.caret_to_end = true;
    draw();
    draw();
    press(kEnter);
    // One more frame shows that the line break stays in the text and that no commit follows it.
    draw();
    EXPECT_EQ(state.editor->text, "abc\n");
    EXPECT_TRUE(committed.empty());
}

TEST_F(FieldEditorFrames, AClickPutsTheCaretUnderThePointer) {
    // The default font at 12 points: a little over 6 points a character.
    const struct {
        // Seven points into the text is just past the first character, so the x goes after the a.
        // 290 lies beyond the text and puts the caret at its end, while 101 is still in the margin
        // and puts it at the start.
        float x;
        const char* typed;
    } cases[] = {{100 + kFieldEditorMarginX + 7, "axbc"}, {290, "abcx"}, {101, "xabc"}};
    for (const auto& c : cases) {
        state.editor = FieldEditorText{"name", 1, "abc"};
        // No focus is requested, so the click alone has to give the box the keyboard.
        state.focus = false;
        state.click = ImVec2(c.x, 110);
        draw();
        EXPECT_FALSE(state.click.has_value()) << "a click is used once";
        draw();
        ImGui::GetIO().AddInputCharacter('x');
        draw();
        EXPECT_EQ(state.editor->text, c.typed);
        ImGui::ClearActiveID();
    }
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui::canvas {
namespace {

// A click into a long value, typing at the click and the commit, each frame timed: opening the
// box and placing its caret once measured every prefix of the value.
TEST_F(FieldEditorFrames, ALongValueOpensAtTheClickWithinAFrameAndCommitsWhole) {
    for (const std::size_t length : {std::size_t{300} * 1024, std::size_t{1024} * 1024}) {
        std::string value;
        // The repeated piece is 16 bytes long and both lengths are multiples of 16, so the value
        // ends at exactly the given length. The size check after typing relies on that.
        value.reserve(length);
        while (value.size() < length) value += "quick brown fox ";
        for (const std::uint32_t flags : {0u, kFieldMultilineFlag}) {
            SCOPED_TRACE(fmt::format("{} bytes, flags {}", length, flags));
            call.field_flags = flags;
            call.rect_max = ImVec2(300, flags != 0 ? 160 : 120);
            state = {};
            state.editor = FieldEditorText{"name", 1, value, value};
            // A height of 102 is just below the top edge of the box, so in the multi-line case too
            // the click falls on the first line, after the q.
            state.click = ImVec2(100 + kFieldEditorMarginX + 7, 102);
            committed.clear();
            double slowest = 0;
            // Draws one frame and keeps the longest time so far. The steady clock is not moved by
            // changes to the system time.
            const auto timed = [&] {
                const auto began = std::chrono::steady_clock::now();
                draw();
                slowest = std::max(
                    slowest,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            };
            timed();
            timed();
            ImGui::GetIO().AddInputCharacter('x');
            timed();
            ASSERT_TRUE(state.editor);
            EXPECT_EQ(state.editor->text.size(), length + 1);
            EXPECT_EQ(state.editor->text.substr(0, 3), "qxu") << "typed where the click fell";
            // With "qxu" in front, the rest of the text must be the value from its third character
            // on, so nothing of the long value was lost or altered.
            EXPECT_EQ(state.editor->text.substr(3), value.substr(2));
            // The key is set by hand because press would draw its frame without timing it.
            ImGui::GetIO().KeysDown[kTab] = true;
            timed();
            ImGui::GetIO().KeysDown[kTab] = false;
            EXPECT_EQ(call.tab, 1);
            EXPECT_LE(slowest, 0.5) << "the slowest frame, in seconds";
            ImGui::ClearActiveID();
        }
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
