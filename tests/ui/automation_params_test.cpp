/*
 * Feeds small JSON texts to the readers of automation parameters and compares the value or the
 * whole error text they give back. The readers report bad input as a result with an error, so a
 * wrong type, a missing key or a params value that is not an object ends in a message. Some
 * readers have the method name fixed in their messages, while the button reader and the parameter
 * check are handed it by the caller.
 */
#include <gtest/gtest.h>

#include <limits>

#include "automation_replies.hpp"
#include "ui/automation/params.hpp"

namespace folionix::ui::control {
namespace {

TEST(AutomationParams, CoordinatesMustBeFiniteFloatNumbers) {
    EXPECT_EQ(coordinate_param(parse(R"({"x": 10.5})"), "x"), 10.5f);
    // 1e39 is a valid double but lies beyond the float maximum of about 3.4e38, so the range is
    // judged after narrowing to float.
    for (const char* bad : {R"({"x": "10"})", R"({"x": 1e39})", R"({})", "null", "[1]"}) {
        EXPECT_EQ(coordinate_param(parse(bad), "x").error(),
                  "ui.move: x must be a finite coordinate in points")
            << bad;
    }
}

TEST(AutomationParams, PointsTakeTheNumbersOfAnArray) {
    // Entries that are not numbers are dropped before the count is checked: "a", 1, 2 leaves two
    // numbers and is accepted.
    EXPECT_EQ(point_param(parse(R"({"from": ["a", 1, 2]})"), "from"), (Point{1, 2}));
    EXPECT_EQ(point_param(parse(R"({"from": [1]})"), "from").error(),
              "ui.drag: from must be [x, y] in points");
    // Extra numbers are refused, not cut off.
    EXPECT_EQ(point_param(parse(R"({"to": [1, 2, 3]})"), "to").error(),
              "ui.drag: to must be [x, y] in points");
    // The count is right here, so the second message appears: -1e300 does not fit a float.
    EXPECT_EQ(point_param(parse(R"({"to": [1, -1e300]})"), "to").error(),
              "ui.drag: to must be [x, y], finite coordinates in points");
}

TEST(AutomationParams, WindowSizesFrom320To8192) {
    // Both ends of the range are included, and a size may have a fraction.
    for (const char* good : {R"({"width": 320})", R"({"width": 8192})", R"({"width": 1000.5})"}) {
        EXPECT_TRUE(window_size_param(parse(good), "width")) << good;
    }
    // 319.9 and 8192.5 would pass if the value were rounded to a whole number before the range
    // check.
    for (const char* bad : {R"({"width": 319.9})", R"({"width": 8192.5})", R"({"width": "800"})"}) {
        EXPECT_EQ(window_size_param(parse(bad), "width").error(),
                  "ui.resize: width must be between 320 and 8192 logical points")
            << bad;
    }
}

TEST(AutomationParams, ButtonsAndModifiers) {
    EXPECT_EQ(parse_mouse_button(parse(R"({"button": "right"})"), "ui.click"),
              MouseButton::Secondary);
    // A button that is not text falls back to primary, while an unknown text is an error, and case
    // matters.
    EXPECT_EQ(parse_mouse_button(parse(R"({"button": 2})"), "ui.click"), MouseButton::Primary);
    EXPECT_EQ(parse_mouse_button(parse(R"({"button": "Left"})"), "ui.drag").error(),
              R"(ui.drag: unknown button "Left" (primary, secondary, middle))");

    const Json command = parse(R"(["command", "shift", "shift"])");
    // The repeated shift changes nothing. The flags are compared by position, so reordering the
    // fields of Modifiers changes what this line expects.
    EXPECT_EQ(parse_modifiers(&command), (Modifiers{false, true, true, false, true}));
    EXPECT_EQ(parse_modifiers(nullptr), Modifiers{});
    // A value that is not a list counts as no modifiers, just like the null pointer; errors arise
    // only from the entries of a list.
    const Json not_a_list = parse(R"("shift")");
    EXPECT_EQ(parse_modifiers(&not_a_list), Modifiers{});
    const Json capital = parse(R"(["Shift"])");
    EXPECT_EQ(parse_modifiers(&capital).error(),
              R"(ui.key: unknown modifier "Shift" (command, shift, alt, ctrl))");
    const Json number = parse("[1]");
    EXPECT_EQ(parse_modifiers(&number).error(),
              R"(ui.key: unknown modifier "" (command, shift, alt, ctrl))");
}

TEST(AutomationParams, WidgetIdsAreWholeNumbersOrTheirText) {
    // The largest accepted id is 2^64 - 1; one more is refused instead of wrapping to 0. 42.0 is
    // refused although its value is whole, because it is written as a floating-point number.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"42", 42},
        {R"("42")", 42},
        {R"("+42")", 42},
        {R"("18446744073709551615")", 18446744073709551615ull},
        {R"("18446744073709551616")", std::nullopt},
        {R"("-42")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("+")", std::nullopt},
        {R"("4 2")", std::nullopt},
        {"42.0", std::nullopt},
        {"-1", std::nullopt},
        {"true", std::nullopt},
        {"[42]", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(widget_id(parse(text)), expected) << text;
    }
}

TEST(AutomationParams, CheckParamsAndRegions) {
    // Null params pass only because this method lists no parameters; the same null is an error for
    // ui.focus below.
    EXPECT_TRUE(check_params(Json(), "ui.quit", {}));
    EXPECT_EQ(check_params(Json(), "ui.focus", {"id", "label"}).error(),
              "ui.focus: params must be an object");
    EXPECT_EQ(check_params(parse(R"({"id": 3, "x": 1})"), "ui.focus", {"id", "label"}).error(),
              "ui.focus: unknown parameter x");
    EXPECT_EQ(check_params(parse(R"({"force": true})"), "ui.quit", {}).error(),
              "ui.quit: unknown parameter force");

    // As with points, the text entry is dropped first, which leaves exactly four numbers.
    EXPECT_EQ(parse_region(parse(R"([0, "a", 0, 100, 50])")), (Region{0, 0, 100, 50}));
    // A number past the single-precision range is the infinity it rounds to: the region then
    // runs to the window's edge.
    const float far = std::numeric_limits<float>::infinity();
    EXPECT_EQ(parse_region(parse("[0, 0, 1e39, 50]")), (Region{0, 0, far, 50}));
    EXPECT_EQ(parse_region(parse("[-1e300, 0, 10, 50]")), (Region{-far, 0, 10, 50}));
    // The refused cases are x1 left of x0, too few numbers, a text, and a region of zero height.
    for (const char* bad : {"[10, 10, 5, 20]", "[0, 0, 1]", R"("0 0 1 1")", "[0, 0, 1, 0]"}) {
        EXPECT_EQ(parse_region(parse(bad)).error(), "region must be [x0, y0, x1, y1] in points")
            << bad;
    }
}

}  // namespace
}  // namespace folionix::ui::control
