/*
 * Checks how the UI's plain records copy, compare and print. The copy test shows that texts and
 * lists belong to each copy, while a font buffer stays shared through its pointer. The equality
 * tests start from a matching pair and change one member at a time, with NaN, minus zero, absent
 * values and list order as the edge cases. The last test pins the exact debug text that fmt
 * produces. The tests share no state beyond the NaN constant, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/commands/edit_records.hpp"
#include "ui/canvas/pending_edit.hpp"
#include "ui/content/text_style.hpp"
#include "ui/field_props/field_props.hpp"
#include "ui/forms/field_records.hpp"
#include "ui/records/record_helpers.hpp"

namespace folionix::ui {
namespace {

// NaN compares unequal to itself. A record holding it must therefore differ from its own copy,
// which a bytewise or same-address shortcut in operator== would get wrong.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RecordCopies, OwnTheirTextsAndListsAndKeepAbsentValuesAbsent) {
    canvas::PendingEdit edit;
    edit.field_name = "form.date";
    edit.text = "12/24";
    edit.values = {"12/24", "01/01"};
    edit.picker_rect = std::array<float, 4>{1, 2, 3, 4};
    canvas::PendingEdit copy = edit;
    EXPECT_EQ(copy, edit);
    EXPECT_FALSE(copy.picker_text.has_value()) << "absent stays absent, not empty";
    // Appending in place would show up in the original if the two shared storage. Equality is
    // checked first because the records differ from here on.
    copy.values[0] += "x";
    copy.text += "x";
    EXPECT_EQ(edit.values[0], "12/24");
    EXPECT_EQ(edit.text, "12/24");

    // A shared font buffer is shared by the copy, not duplicated.
    content::TextStyle style;
    style.font = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    const content::TextStyle style_copy = style;
    // The addresses are compared, not the bytes, since a duplicated buffer would hold equal bytes
    // too. The pointee is const, so neither style can alter the other's font through it.
    EXPECT_EQ(style_copy.font.get(), style.font.get());
}

TEST(RecordEquality, FormFieldListsCompareMemberByMember) {
    using forms::FieldWidget;
    using forms::KeyedValue;
    // Builds a fresh baseline on every call, so each variant below differs from it in exactly one
    // member and a failing row points at that member.
    auto widget = [] {
        FieldWidget w;
        w.page = 1;
        w.object = 12;
        w.rect = {0, 0, 100, 20};
        w.caption = "OK";
        return w;
    };
    struct Case {
        const char* what;
        std::vector<FieldWidget> a, b;
        bool equal;
    };
    FieldWidget nan_widget = widget();
    nan_widget.rect[2] = nan;
    FieldWidget moved = widget();
    // The two zeros have different bit patterns but compare equal as numbers, so this row fails if
    // rectangles are ever compared as raw memory.
    moved.rect[0] = -0.0;  // 0 and -0 are the same coordinate
    FieldWidget no_caption = widget();
    no_caption.caption.reset();
    FieldWidget empty_caption = widget();
    empty_caption.caption = "";
    // Each row holds two separate vectors, so the lists are compared by value. The NaN row puts
    // copies of one widget on both sides and still expects a difference.
    const Case cases[] = {
        {"same", {widget(), widget()}, {widget(), widget()}, true},
        {"NaN is unequal even to itself", {nan_widget}, {nan_widget}, false},
        {"zero and minus zero", {widget()}, {moved}, true},
        {"absent and empty text", {no_caption}, {empty_caption}, false},
        {"both absent", {no_caption}, {no_caption}, true},
        {"length", {widget()}, {widget(), widget()}, false},
        {"empty lists", {}, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;

    // A tagged value is equal only to one with the same tag, whatever it holds.
    const KeyedValue script{1, KeyedValue::Script{"x"}};
    EXPECT_NE(script, (KeyedValue{1, KeyedValue::Text{"x"}}));
    // Here the tag and the text match and only the number differs, 1 against 2, so both parts have
    // to take part in the comparison.
    EXPECT_NE(script, (KeyedValue{2, KeyedValue::Script{"x"}}));
    EXPECT_EQ(script, (KeyedValue{1, KeyedValue::Script{"x"}}));
    EXPECT_NE((forms::ObjectRef{0, 5, 0}), (forms::ObjectRef{1, 5, 0}));
    // The same two options in swapped order are different lists, so a comparison that sorted or
    // searched would fail here.
    EXPECT_NE((std::vector<forms::FieldOption>{{"a", "A"}, {"b", "B"}}),
              (std::vector<forms::FieldOption>{{"b", "B"}, {"a", "A"}}));
}

TEST(RecordEquality, RecognisedScriptsAndFieldValues) {
    using Scripts = forms::RecognisedScripts;
    Scripts sum;
    sum.calculation = Scripts::Operator{'+', {"a", "b"}};
    Scripts custom;
    custom.calculation = Scripts::Custom{"a+b"};
    EXPECT_NE(sum, custom);
    EXPECT_EQ(sum, Scripts(sum));
    Scripts open_range;
    open_range.range = Scripts::Range{0, std::nullopt};
    // Copying first and then filling only the upper bound leaves the lower bound at 0 in both, so
    // the inequality can come only from absent against 10.
    Scripts bounded = open_range;
    bounded.range->upper = 10;
    EXPECT_NE(open_range, bounded);
    Scripts nan_range;
    nan_range.range = Scripts::Range{nan, std::nullopt};
    // One object stands on both sides, so a comparison that returned early on equal addresses
    // would fail.
    EXPECT_NE(nan_range, nan_range);

    using Value = engine::FieldValue;
    EXPECT_EQ((Value{Value::Radio{}}), (Value{Value::Radio{}})) << "both off";
    EXPECT_NE((Value{Value::Radio{"On"}}), (Value{Value::Radio{}}));
    // Neither value holds any text, yet they are different kinds of value and must not compare
    // equal.
    EXPECT_NE((Value{Value::Text{""}}), (Value{Value::Choice{}}));
    EXPECT_NE((Value{Value::Choice{{"a", "b"}}}), (Value{Value::Choice{{"b", "a"}}}));
}

TEST(RecordEquality, TextStyleSharedFontIsEqualByIdentityOrBytes) {
    content::TextStyle a;
    a.text = "Hello";
    a.rect = {10, 10, 200, 40};
    a.font = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    content::TextStyle same_buffer = a;
    content::TextStyle equal_bytes = a;
    // Dereferencing copies the bytes 1, 2, 3 into a new allocation: the pointers differ while the
    // contents agree, so comparing pointers alone is not enough.
    equal_bytes.font = std::make_shared<const std::vector<std::uint8_t>>(*a.font);
    content::TextStyle other_bytes = a;
    other_bytes.font =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    content::TextStyle no_font = a;
    no_font.font.reset();
    content::TextStyle nan_size = a;
    nan_size.size = nan;
    content::TextStyle minus_zero = a;
    minus_zero.colour[1] = -0.0;

    EXPECT_EQ(a, same_buffer);
    EXPECT_EQ(a, equal_bytes);
    EXPECT_NE(a, other_bytes);
    EXPECT_NE(a, no_font);
    // Neither side has a font here, and in the check above only one side does, so the comparison
    // has to test for a missing buffer before it reads any bytes.
    EXPECT_EQ(no_font, content::TextStyle(no_font));
    EXPECT_NE(nan_size, nan_size) << "finishing such a box always counts as a change";
    EXPECT_EQ(a, minus_zero);
}

TEST(RecordEquality, FieldPropsEqualOnlyWithTheSameChanges) {
    field_props::FieldProps props;
    EXPECT_EQ(props, field_props::FieldProps{});
    props.read_only = false;  // "set to off" is a change, unlike "unchanged"
    EXPECT_NE(props, field_props::FieldProps{});
    field_props::FieldProps flags;
    // The entry pairs a one-bit mask, 1 << 12 = 4096, with the state to set. One entry is enough
    // to make the record differ from an untouched one.
    flags.flag_changes = {{1u << 12, true}};
    EXPECT_NE(flags, field_props::FieldProps{});
    field_props::FieldProps empty_actions;
    // emplace() makes the optional hold an empty list, which is not the same as holding nothing.
    empty_actions.actions.emplace();
    EXPECT_NE(empty_actions, field_props::FieldProps{}) << "an emptied action list is a change";
    field_props::FieldProps nan_size;
    nan_size.font_size = nan;
    EXPECT_NE(nan_size, nan_size);
}

TEST(DebugPrinters, ExactTextsThroughTheFormatter) {
    EXPECT_EQ(fmt::format("{}", PageImageState{ImageReady{3, 612, 792}}),
              "Ready { page: 3, width: 612, height: 792 }");
    EXPECT_EQ(fmt::format("{}", PageImageState{ImagePending{}}), "Pending");
    EXPECT_EQ(fmt::format("{}", PageImageState{ImageFailed{"line\nbreak \\ \x01"}}),
              "Failed(\"line\\nbreak \\\\ \\u{1}\")");
    EXPECT_EQ(fmt::format("{} {}", InitialViewPanel::Attachments, Toggled::Mixed),
              "Attachments Mixed");
}

}  // namespace
}  // namespace folionix::ui
