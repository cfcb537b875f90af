#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/appearance/helpers.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// A push button's or signature's background and border (MK BG and BC as RGB, a solid 1-point
// border) and the widget's appearance box.
struct ButtonBackground {
    std::string operators;
    FormBox box;
};

// Rebuilds the normal appearance of every widget of the named field (or of the one at `index`)
// by the field's kind; old D and R states stay as far as they fit.
Result<void> build_widget_appearance(cos::Document& document, std::string_view full_name,
                                     std::optional<std::size_t> index);
// The same for a field already read from the document: a caller that draws every field reads
// the field list once, not once a field.
Result<void> build_widget_appearance(cos::Document& document, const Field& field,
                                     std::optional<std::size_t> index);

// Stores the on and off appearances of a check box or radio widget and returns
// << /N << /on ... /Off ... >> >>.
cos::Dictionary build_check_appearance(cos::Document& document, const Widget& widget,
                                       FieldKind kind, std::string_view on_state);

ButtonBackground button_background(const cos::Document& document, const Widget& widget);

// MK's colour under the key when it is a direct array of exactly three numbers.
std::optional<std::string> mk_rgb(const cos::Dictionary& mk, std::string_view key);

// A form XObject stream of the content (not stored), with the resources.
cos::Object form_xobject(const FormBox& box, std::string_view content, cos::Dictionary resources);
// A form XObject without resources, stored; the Reference to it.
cos::Object store_form_xobject(cos::Document& document, const FormBox& box,
                               std::string_view content);

}  // namespace folionix::forms
