/*
 * Reads the entries of a widget's dictionary into the values appearances are drawn with: colour
 * operators, a rotation, the form's box and matrix, and the row geometry of a list box. A missing
 * or unusable entry gives a default or no value, not an error. The rotation from widget_rotation
 * is what appearance_box expects, and set_form_bbox writes the box that comes out of it. No
 * function keeps state between calls.
 */
#include "forms/appearance/helpers.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "base/numeric.hpp"
#include "cos/text_string.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Real rotations beyond this are taken as damage rather than rounded.
constexpr double kMaxRealRotation = 1'000'000.0;
constexpr double kDefaultListFontSize = 12.0;
constexpr double kListRowFactor = 1.15;
constexpr double kListPadding = 2.0;

// A negative number counts as 0, so -3 gives 0. A missing entry or one that is not a whole number
// gives nothing, which lets the caller turn to its next source.
std::optional<std::uint64_t> whole_non_negative(const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    const auto number = value->as_whole_number();
    if (!number) {
        return std::nullopt;
    }
    return *number < 0 ? 0 : static_cast<std::uint64_t>(*number);
}

}  // namespace

std::optional<std::string> mk_colour_operator(const cos::Document& document,
                                              const cos::Dictionary* mk, std::string_view key) {
    const cos::Object* entry = mk ? mk->get(key) : nullptr;
    if (!entry) {
        return std::nullopt;
    }
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Array* array = resolved->as_array();
    if (!array) {
        return std::nullopt;
    }
    std::vector<std::string> numbers;
    for (const cos::Object& element : *array) {
        // Elements that are not numbers are left out before the count decides the operator, so [1
        // 0 /X 0] holds three numbers and gives "1 0 0 rg". An empty array gives none, which
        // list_box_metrics takes as no border.
        if (const auto number = document.resolve(element)->as_number()) {
            numbers.push_back(format_number(*number));
        }
    }
    switch (numbers.size()) {
        case 1:
            return fmt::format("{} g", numbers[0]);
        case 3:
            return fmt::format("{} {} {} rg", numbers[0], numbers[1], numbers[2]);
        case 4:
            return fmt::format("{} {} {} {} k", numbers[0], numbers[1], numbers[2], numbers[3]);
        default:
            return std::nullopt;
    }
}

std::string stroke_colour_operator(std::string_view fill) {
    // The operator is the word after the last space: "1 0 0 rg" splits into "1 0 0" and "rg" and
    // becomes "1 0 0 RG". A text without a space has no operands to carry over.
    const std::size_t space = fill.rfind(' ');
    if (space == std::string_view::npos) {
        return "0 G";
    }
    const std::string_view operands = fill.substr(0, space);
    const std::string_view op = fill.substr(space + 1);
    if (op == "g")
        return fmt::format("{} G", operands);
    if (op == "rg")
        return fmt::format("{} RG", operands);
    if (op == "k")
        return fmt::format("{} K", operands);
    return "0 G";
}

std::int64_t widget_rotation(const cos::Document& document, const cos::Dictionary& widget) {
    const cos::Object* mk_entry = widget.get("MK");
    if (!mk_entry) {
        return 0;
    }
    const cos::SharedObject mk = document.resolve(*mk_entry);
    const cos::Dictionary* mk_dict = dictionary_of(*mk);
    const cos::Object* r_entry = mk_dict ? mk_dict->get("R") : nullptr;
    if (!r_entry) {
        return 0;
    }
    const cos::SharedObject r = document.resolve(*r_entry);
    std::int64_t degrees = 0;
    if (const auto integer = r->as_integer()) {
        degrees = *integer;
    } else if (const auto real = r->as_real()) {
        if (base::is_whole(*real)) {
            degrees = base::saturating_i64(*real);
        } else if (std::isfinite(*real) && std::fabs(*real) <= kMaxRealRotation) {
            // The range is tested before the cast, because converting a double that doesn't fit
            // the integer type is undefined. A value such as 89.6 rounds to 90 here.
            degrees = static_cast<std::int64_t>(std::round(*real));
        } else {
            return 0;
        }
    } else {
        return 0;
    }
    // The remainder keeps the sign of the dividend, so a turn is added before reducing again: -90
    // becomes 270, 450 becomes 90, and 45 is no quarter turn and gives 0.
    const std::int64_t reduced = ((degrees % 360) + 360) % 360;
    return reduced % 90 == 0 ? reduced : 0;
}

FormBox appearance_box(const std::array<double, 4>& rect, std::int64_t rotation) {
    const double w = std::max(rect[2] - rect[0], 1.0);
    const double h = std::max(rect[3] - rect[1], 1.0);
    switch (rotation) {
        case 90:
            // The layout is h wide and w high, and the matrix sends (x, y) to (w - y, x). For a
            // 100 x 20 rectangle the box is 20 x 100, and its far corner (20, 100) lands on (0,
            // 20), inside the rectangle.
            return FormBox{std::array<double, 6>{0, 1, -1, 0, w, 0}, h, w};
        case 180:
            return FormBox{std::array<double, 6>{-1, 0, 0, -1, w, h}, w, h};
        case 270:
            return FormBox{std::array<double, 6>{0, -1, 1, 0, 0, h}, h, w};
        default:
            return FormBox{std::nullopt, w, h};
    }
}

void set_form_bbox(cos::Dictionary& form, const FormBox& box) {
    dict_set(form, "BBox", cos::Array{0.0, 0.0, box.width, box.height});
    if (box.matrix) {
        cos::Array matrix;
        for (double v : *box.matrix) {
            matrix.emplace_back(v);
        }
        dict_set(form, "Matrix", std::move(matrix));
    }
}

ListLayout list_box_metrics(const cos::Document& document, std::string_view fallback_da,
                            const cos::Dictionary* field, const cos::Dictionary& widget) {
    std::string da(fallback_da);
    if (const cos::Object* own = widget.get("DA")) {
        const cos::SharedObject resolved = document.resolve(*own);
        if (const cos::String* text = resolved->as_string()) {
            da = cos::decode_text_string(text->bytes);
        }
    }
    const double size = da_font_size(da);
    // A size of 0 asks for an automatic size, which a list box doesn't fit to its height; it takes
    // 12, for rows of 13.8.
    const double font_size = size > 0 ? size : kDefaultListFontSize;

    std::optional<std::uint64_t> top = whole_non_negative(widget.get("TI"));
    if (!top && field) {
        top = whole_non_negative(field->get("TI"));
    }

    const auto resolved_dict = [&](const cos::Dictionary& dict,
                                   std::string_view key) -> std::optional<cos::Dictionary> {
        const cos::Object* entry = dict.get(key);
        return entry ? document.resolve_dict(*entry) : std::nullopt;
    };
    const auto mk = resolved_dict(widget, "MK");
    const auto bs = resolved_dict(widget, "BS");
    double border = 0;
    if (mk_colour_operator(document, mk ? &*mk : nullptr, "BC")) {
        border = 1;
        if (bs) {
            if (const cos::Object* w = bs->get("W")) {
                const auto width = document.resolve(*w)->as_number();
                if (width) {
                    border = *width > 0 ? *width : 0;
                }
            }
            const auto style = bs->get_name("S");
            if (style == "B" || style == "I") {
                border *= 2;
            }
        }
    }
    return ListLayout{top.value_or(0), border + kListPadding, kListRowFactor * font_size,
                      font_size};
}

}  // namespace folionix::forms
