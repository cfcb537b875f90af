/*
 * Checks how pointer, key and text requests become batches of input events in an InputQueue. A
 * request is read in full first; if something in it is wrong, the error is returned and the queue
 * stays as it was. Otherwise the batches are added in the order of the gesture. The outcome asks
 * for one frame more than there are batches, so the two batches of a click give 3.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "automation_replies.hpp"
#include "ui/automation/input_methods.hpp"

namespace folionix::ui::control {
namespace {

TEST(AutomationInput, ClickAtCoordinatesMovesThenPressesAndReleases) {
    InputQueue shared;
    const auto outcome = click_at(shared, parse(R"({"x": 10, "y": 20, "button": "right"})"));
    const auto& after = std::get<AfterInput>(outcome);
    EXPECT_EQ(after.frames, 3u);
    EXPECT_EQ(after.value.dump(), R"({"clicked":[10.0,20.0]})");
    ASSERT_EQ(shared.input.size(), 2u);
    // The pointer arrives in a batch of its own before the button goes down at the same spot;
    // press and release then share the second batch.
    EXPECT_EQ(shared.input[0], (InputBatch{PointerMoved{10, 20}}));
    EXPECT_EQ(shared.input[1],
              (InputBatch{PointerButton{10, 20, MouseButton::Secondary, true, {}},
                          PointerButton{10, 20, MouseButton::Secondary, false, {}}}));
    // 1e39 is a finite double but beyond the largest float, about 3.4e38.
    EXPECT_EQ(error_of(click_at(shared, parse(R"({"x": 1e39, "y": 0})"))),
              "ui.click: x must be a finite coordinate in points");
}

TEST(AutomationInput, DragStepsAndModifiers) {
    // Whole numbers from 0 up are held within 1 to 200; a negative number, a fraction or null
    // counts as not given and means 8.
    const std::pair<const char*, std::size_t> steps[] = {{"0", 1},   {"1000", 200}, {"-3", 8},
                                                         {"2.5", 8}, {"3", 3},      {"null", 8}};
    for (const auto& [value, moves] : steps) {
        InputQueue shared;
        const std::string params =
            std::string(R"({"from": [0, 0], "to": [30, 60], "steps": )") + value + "}";
        const auto outcome = drag(shared, Json::parse(params), true);
        // Three batches surround the moves: arriving at the start, pressing, and releasing.
        EXPECT_EQ(shared.input.size(), moves + 3) << value;
        EXPECT_EQ(std::get<AfterInput>(outcome).frames, moves + 4) << value;
        // the last move lands on "to" (the difference is exact here), and the release happens there
        EXPECT_EQ(shared.input[moves + 1], (InputBatch{PointerMoved{30, 60}})) << value;
    }

    InputQueue shared;
    const auto outcome = drag(
        shared, parse(R"({"from": [1, 2], "to": [3, 4], "steps": 1, "modifiers": ["shift"]})"),
        true);
    EXPECT_EQ(std::get<AfterInput>(outcome).value.dump(), R"({"dragged":[[1.0,2.0],[3.0,4.0]]})");
    const Modifiers shift{false, false, true, false, false};
    // Each batch up to the release starts by stating the modifiers, and a fifth one clears them so
    // that shift does not stay down for later input.
    ASSERT_EQ(shared.input.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shared.input[i].front(), InputEvent(ModifiersEvent{shift})) << i;
    }
    EXPECT_EQ(shared.input[3].back(),
              InputEvent(PointerButton{3, 4, MouseButton::Primary, false, shift}));
    EXPECT_EQ(shared.input[4], (InputBatch{ModifiersEvent{Modifiers{}}}));
}

// Each move is from + (to - from) * i / steps in floats, the last one too: when the difference
// rounds, the last move may sit a hair off "to" while the release is at "to" itself.
TEST(AutomationInput, DragMovesFollowTheFloatSteps) {
    InputQueue shared;
    drag(shared, parse(R"({"from": [10, 20], "to": [110, 20]})"), true);
    // Without steps there are 8 moves, here 100 / 8 = 12.5 apart, the first already one step away
    // from the start.
    const float xs[] = {22.5f, 35, 47.5f, 60, 72.5f, 85, 97.5f, 110};
    ASSERT_EQ(shared.input.size(), 11u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shared.input[i + 2], (InputBatch{PointerMoved{xs[i], 20}})) << i;
    }

    InputQueue rounding;
    drag(rounding, parse(R"({"from": [1, 0], "to": [1e-8, 0], "steps": 1})"), true);
    const float from = 1.0f;
    const float to = 1e-8f;
    // The 1e-8 is lost in the subtraction, because floats just below 1 are about 6e-8 apart: dx is
    // -1, so the move ends at 0 and the release at 1e-8.
    const float dx = to - from;
    ASSERT_EQ(rounding.input.size(), 4u);
    EXPECT_EQ(rounding.input[2], (InputBatch{PointerMoved{from + dx * 1.0f, 0}}));
    EXPECT_EQ(rounding.input[3].back(),
              InputEvent(PointerButton{to, 0, MouseButton::Primary, false, {}}));
}

// With the tests' held-drag options a key given with the drag is pressed and let go while the
// button is still held, and "release": false keeps it held; without them both are ignored.
TEST(AutomationInput, DragKeyComesBeforeTheReleaseOnlyUnderTheTestsOptions) {
    const Json params =
        parse(R"({"from": [1, 2], "to": [3, 4], "steps": 1, "key": "Escape", "release": false})");
    InputQueue tests;
    drag(tests, params, true);
    // Start, press, one move, key down, key up: there is no sixth batch with a release.
    ASSERT_EQ(tests.input.size(), 5u);
    EXPECT_EQ(tests.input[3], (InputBatch{KeyEvent{GLFW_KEY_ESCAPE, true, {}}}));
    EXPECT_EQ(tests.input[4], (InputBatch{KeyEvent{GLFW_KEY_ESCAPE, false, {}}}));

    InputQueue user;
    drag(user, params, false);
    // The key and the wish to hold are dropped, so the release follows the move as usual.
    ASSERT_EQ(user.input.size(), 4u);
    EXPECT_EQ(user.input[3], (InputBatch{PointerButton{3, 4, MouseButton::Primary, false, {}}}));
}

TEST(AutomationInput, DragErrorsQueueNothing) {
    // Each entry breaks one rule. -3e38 and 3e38 both fit a float, but their distance of 6e38 does
    // not. Modifier and key names must match exactly, so Shift and Esc are unknown.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"from": [1], "to": [1, 2]})", "ui.drag: from must be [x, y] in points"},
        {R"({"from": [1, 2]})", "ui.drag: to must be [x, y] in points"},
        {R"({"from": [-3e38, 0], "to": [3e38, 0]})",
         "ui.drag: from and to must be a finite distance apart, in points"},
        {R"({"from": [0, 0], "to": [1, 1], "modifiers": ["Shift"]})",
         R"(ui.key: unknown modifier "Shift" (command, shift, alt, ctrl))"},
        {R"({"from": [0, 0], "to": [1, 1], "button": "back"})",
         R"(ui.drag: unknown button "back" (primary, secondary, middle))"},
        {R"({"from": [0, 0], "to": [1, 1], "key": "Esc"})",
         "ui.drag: key must be a key name, such as Escape"},
    };
    for (const auto& [params, text] : cases) {
        InputQueue shared;
        // The tests' options are on, as the bad key would otherwise be ignored and not refused.
        EXPECT_EQ(error_of(drag(shared, parse(params), true)), text) << params;
        EXPECT_TRUE(shared.input.empty()) << params;
    }
}

TEST(AutomationInput, KeysTextAndMoves) {
    InputQueue shared;
    const auto key = press_key(shared, parse(R"({"key": "Enter", "modifiers": ["command"]})"));
    EXPECT_EQ(std::get<AfterInput>(key).value.dump(), R"({"key":"Enter"})");
    // The command modifier sets two flags at once, and both halves of the key press carry them.
    const Modifiers command{false, true, false, false, true};
    ASSERT_EQ(shared.input.size(), 2u);
    EXPECT_EQ(shared.input[0], (InputBatch{KeyEvent{GLFW_KEY_ENTER, true, command}}));
    EXPECT_EQ(shared.input[1], (InputBatch{KeyEvent{GLFW_KEY_ENTER, false, command}}));

    EXPECT_EQ(error_of(press_key(shared, parse(R"({"key": "enter"})"))),
              "ui.key: unknown key \"enter\" (use the toolkit's key names, such as A, Enter, "
              "Escape, ArrowDown, F5, …)");
    EXPECT_EQ(error_of(press_key(shared, parse("null"))), "ui.key: missing string parameter key");
    EXPECT_EQ(error_of(type_text(shared, parse(R"({"text": 5})"))),
              "ui.type: missing string parameter text");
    EXPECT_EQ(error_of(move_pointer(shared, parse(R"({"x": 10, "y": "20"})"))),
              "ui.move: y must be a finite coordinate in points");
    // Still the two batches of Enter: none of the refused requests added one.
    EXPECT_EQ(shared.input.size(), 2u);

    // Empty text is not an error; it is queued as an event like other text.
    EXPECT_EQ(std::get<AfterInput>(type_text(shared, parse(R"({"text": ""})"))).frames, 2u);
    EXPECT_EQ(shared.input.back(), (InputBatch{TextEvent{""}}));
}

}  // namespace
}  // namespace folionix::ui::control
