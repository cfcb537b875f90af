#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

struct NewTextField {
    bool multiline = false;
};
struct NewDateField {};
struct NewCheckBox {};
struct NewRadioButton {
    std::string export_value;
    std::optional<std::string> group;  // an existing radio group's full name joins it
};
struct NewComboBox {
    std::vector<std::string> options;
    bool editable = false;
};
struct NewListBox {
    std::vector<std::string> options;
    bool multi_select = false;
};
struct NewPushButton {
    std::string caption;
};
struct NewImageButton {};
struct NewSignatureField {};

using NewFieldKind =
    std::variant<NewTextField, NewDateField, NewCheckBox, NewRadioButton, NewComboBox, NewListBox,
                 NewPushButton, NewImageButton, NewSignatureField>;

// Creates one field with one widget on the page (0-based) and answers the full name of the
// field holding the widget: the chosen name, or the group's when a radio button joined one.
// Corners may come in any order.
Result<std::string> create_field(cos::Document& document, std::uint64_t page_index,
                                 std::array<double, 4> rect, const NewFieldKind& kind,
                                 const std::optional<std::string>& name);

// "Text3" when no field is named Text3 or lies below it; none when taken.
std::optional<std::string> unique_field_name(const std::vector<Field>& fields,
                                             std::string_view label, std::uint64_t n);

// Appends a reference to (widget, 0) to the page's Annots, inside an indirect array when the
// page has one.
Result<void> append_page_annot(cos::Document& document, cos::ObjectId page, std::uint32_t widget);
// Appends (field, 0) to the AcroForm's Fields, written back as a direct array.
void append_form_field(cos::Document& document, cos::ObjectId acro_form, std::uint32_t field);
Result<void> append_kid(cos::Document& document, cos::ObjectId parent, std::uint32_t kid);
// Set one entry of an object this operation has just made (generation 0): its partial name T,
// its Parent, its AP. NotDictionary when the object is no dictionary.
Result<void> set_field_name(cos::Document& document, std::uint32_t number, std::string_view name);
Result<void> set_parent(cos::Document& document, std::uint32_t kid, cos::ObjectId parent);
Result<void> set_widget_appearance(cos::Document& document, std::uint32_t number,
                                   cos::Dictionary appearance);

// << /S /JavaScript /JS (script) >>.
cos::Object javascript_action(std::string_view script);
cos::Object rgb_array(const std::array<double, 3>& colour);

}  // namespace folionix::forms
