// Field values and names of the layout, and the text style and SOM path handed down the template.
#include "xfa/field_values.hpp"

#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "xfa/inherited_style.hpp"
#include "xfa/item_names.hpp"

namespace folionix::xfa {
namespace {

TEST(XfaFieldValues, ValueObjects) {
    EXPECT_EQ(field_value_object(false, "a\nb"), cos::Object(cos::text_string("a\nb")));
    EXPECT_EQ(field_value_object(true, "a\n\nb"),
              cos::Object(cos::Array{cos::text_string("a"), cos::text_string("b")}));
    EXPECT_EQ(field_value_object(true, "a\r\n"), cos::Object(cos::text_string("a")));
    EXPECT_EQ(field_value_object(true, ""), cos::Object(cos::Array{}));
}

// Data holds save texts; a save text that is also another item's display text must stay as it
// is rather than be mapped a second time.
TEST(XfaFieldValues, ChoiceValuesBecomeSaveTexts) {
    Field field;
    field.ui = UiKind::ChoiceList;
    field.items = {"Yes", "No"};
    field.save_items = {"Y", "N"};
    const std::pair<const char*, const char*> cases[] = {
        {"Yes", "Y"}, {"N", "N"}, {"Maybe", "Maybe"}, {"  No \n", "N"}};
    for (const auto& [text, saved] : cases)
        EXPECT_EQ(choice_value(field, text), saved) << text;

    field.items = {"A", "B"};
    field.save_items = {"B", "C"};
    EXPECT_EQ(choice_export_value(field, "B"), "B");
    EXPECT_EQ(choice_export_value(field, "A"), "B");
    field.save_items.clear();
    EXPECT_EQ(choice_export_value(field, "A"), "A");

    // A value without a line to choose is the empty text, which a blank item may save as more.
    field.items = {"", "A"};
    field.save_items = {"none", "a"};
    EXPECT_EQ(choice_value(field, " \n"), "none");
}

TEST(XfaFieldValues, UniqueNames) {
    FieldNames names;
    std::vector<std::string> given;
    for (const char* name : {"Total", "Total", " Total ", "a.b", "\x01 \t", "x\ty"})
        given.push_back(names.unique(name));
    EXPECT_EQ(given,
              (std::vector<std::string>{"Total", "Total_2", "Total_3", "a_b", "field", "xy"}));
}

TEST(XfaInheritedStyle, ChildrenTakeWhatTheySetAndInheritTheRest) {
    LayoutContext root;
    root.typeface = "Courier";
    root.size = 10;
    root.bold = TriState::Off;
    root.h_align = HAlign::Right;
    root.som_path = "form1[0]";

    NodeCommon plain;
    EXPECT_EQ(inherit_text_style(root, plain), root);

    NodeCommon sized;
    sized.font.size = 12;
    sized.font.weight = TriState::On;
    sized.para.line_height = 14;
    const LayoutContext child = child_context(root, sized, 3);
    EXPECT_EQ(child.size, 12);
    EXPECT_EQ(child.typeface, "Courier");
    EXPECT_EQ(child.bold, TriState::On);
    EXPECT_EQ(child.h_align, HAlign::Right);
    EXPECT_EQ(child.line_height, std::optional<double>(14));
    EXPECT_EQ(child.som_path, "form1[0]");  // unnamed: no step of its own

    NodeCommon page;
    page.name = "page 1";
    EXPECT_EQ(child_context(child, page, 0).som_path, "form1[0].page 1[0]");
    EXPECT_EQ(child_context(LayoutContext{}, page, 2).som_path, "page 1[2]");
    EXPECT_EQ(child_context(child, page, 0).line_height, std::optional<double>(14));
}

}  // namespace
}  // namespace folionix::xfa
