#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "annot/format_number.hpp"
#include <string_view>

#include "cos/document.hpp"

namespace folionix::forms {

// The geometry of a form XObject: BBox 0 0 width height and an optional Matrix a b c d e f.
struct FormBox {
    std::optional<std::array<double, 6>> matrix;
    double width = 0;
    double height = 0;
};

// The visible rows of a list box: the first option shown, the distance of the first row from
// the top edge, the row height and the font size.
struct ListLayout {
    std::uint64_t top_index = 0;
    double inset = 0;
    double row_height = 0;
    double font_size = 0;

    bool operator==(const ListLayout&) const = default;
};

// Numbers of appearance content, written as comments write them.
using annot::format_number;

// The fill colour operator of the MK colour array under the key (BC or BG): 1, 3 or 4 numbers
// give g, rg or k; any other count none.
std::optional<std::string> mk_colour_operator(const cos::Document& document,
                                              const cos::Dictionary* mk, std::string_view key);

// The stroke form of a fill colour operator ("0 G" when it is not g, rg or k).
std::string stroke_colour_operator(std::string_view fill);

// MK R as 0, 90, 180 or 270 (anything else 0).
std::int64_t widget_rotation(const cos::Document& document, const cos::Dictionary& widget);

// The appearance box of a widget: its rectangle (at least 1 x 1), laid out turned by the
// rotation (90 and 270 swap width and height and add the matching Matrix).
FormBox appearance_box(const std::array<double, 4>& rect, std::int64_t rotation);

// Writes BBox and, when the box has one, Matrix.
void set_form_bbox(cos::Dictionary& form, const FormBox& box);

// The row geometry of a list box widget; the field's DA is the fallback for the widget's and
// the field dictionary the fallback for TI.
ListLayout list_box_metrics(const cos::Document& document, std::string_view fallback_da,
                            const cos::Dictionary* field, const cos::Dictionary& widget);

}  // namespace folionix::forms
