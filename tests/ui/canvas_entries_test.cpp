/*
 * Pins two small rules for typed text: an optional entry survives when its text holds more than
 * white space, and a field's edit in progress is handed out when both the field's full name and
 * the widget match.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/canvas/field_edit_for.hpp"
#include "ui/fill_sign/nonblank_text.hpp"

namespace folionix::ui {
namespace {

TEST(FillSignText, BlankEntriesAreDroppedOthersKeptUnchanged) {
    struct TypedEntry {
        std::string text;
        int page = 0;
    };
    const std::pair<std::string, bool> cases[] = {
        {"   \n", false},
        {"\xC2\xA0", false},  // a no-break space alone
        {"", false},
        {"  a  ", true},
        {"\xE2\x80\x8B", true},  // a zero-width space is not white space
    };
    for (const auto& [text, kept] : cases) {
        const auto answer = fill_sign::keep_nonblank_text(std::optional<TypedEntry>({text, 3}));
        ASSERT_EQ(answer.has_value(), kept) << text;
        if (kept) {
            EXPECT_EQ(answer->text, text);
            EXPECT_EQ(answer->page, 3);
        }
    }
    EXPECT_FALSE(fill_sign::keep_nonblank_text(std::optional<TypedEntry>()));
}

TEST(FieldEditFor, OnlyTheSameFieldAndWidget) {
    std::optional<canvas::FieldEditorText> edit = canvas::FieldEditorText{};
    edit->full_name = "form.name";
    edit->widget = 1;
    // The result is the address of the value inside the optional, not of a copy, so it must not
    // outlive that optional.
    EXPECT_EQ(canvas::field_edit_for(edit, "form.name", 1), &*edit);
    EXPECT_EQ(canvas::field_edit_for(edit, "form.name", 0), nullptr);
    EXPECT_EQ(canvas::field_edit_for(edit, "form.nam", 1), nullptr);
    // Nine characters and a null make ten, so names are compared by their whole length, not up to
    // the first null.
    EXPECT_EQ(canvas::field_edit_for(edit, std::string_view("form.name\0", 10), 1), nullptr);
    EXPECT_EQ(canvas::field_edit_for(edit, "Form.name", 1), nullptr);
    std::optional<canvas::FieldEditorText> none;
    EXPECT_EQ(canvas::field_edit_for(none, "form.name", 1), nullptr);
}

}  // namespace
}  // namespace folionix::ui
