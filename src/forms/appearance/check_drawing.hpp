#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// The symbol of an "on" check box or radio button, named by MK CA's ZapfDingbats character.
enum class CheckStyle : std::uint8_t { Check, Circle, Cross, Diamond, Square, Star };

// A widget's background and border operators and how far the border reaches into the box.
struct BackgroundBorder {
    std::string operators;
    double inset = 0;
};

// MK BG as a filled box, then the MK BC border in the BS width and style (solid, dashed,
// beveled, inset, underline). No BC, or a width of 0, draws no border.
BackgroundBorder background_and_border(const cos::Document& document, const cos::Dictionary& widget,
                                       double bw, double bh);

// The black vector symbol of a style, centred in a bw x bh box.
std::string check_symbol(CheckStyle style, double bw, double bh);

// A black filled polygon through the points.
std::string filled_polygon(const std::vector<std::pair<double, double>>& points);

// The style MK CA names; Circle for radio buttons and Check for others when it names none.
CheckStyle widget_mk(const cos::Document& document, const cos::Dictionary& widget, FieldKind kind);
CheckStyle first_widget_mk(const cos::Document& document, const Field& field);

}  // namespace folionix::forms
