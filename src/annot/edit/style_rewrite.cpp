// Writing a new rectangle, new ink strokes or a new look into an existing comment.
#include "annot/edit/style_rewrite.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/comment_builders.hpp"
#include "annot/default_appearance.hpp"
#include "annot/dict_values.hpp"
#include "annot/format_number.hpp"
#include "annot/rich_text.hpp"
#include "cos/utf8.hpp"

#include <fmt/format.h>

namespace folionix::annot {
namespace {

constexpr std::array<std::string_view, 10> kLeNames = {
    "None",        "Square", "Circle",     "Diamond",      "OpenArrow",
    "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};

std::optional<std::uint8_t> ending_of_name(std::string_view bytes) {
    if (!cos::utf8::is_valid(bytes))
        return std::nullopt;
    for (std::size_t i = 0; i < kLeNames.size(); ++i) {
        if (kLeNames[i] == bytes)
            return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The smaller (or larger) of two bounds where a NaN never replaces a number.
double low_bound(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::min(a, b);
}
double high_bound(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

// Lines and connected lines get room around their points for the decorations at their ends.
void grow_rect_for_endings(cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    if (!subtype || (*subtype != "Line" && *subtype != "PolyLine"))
        return;
    const auto endings = current_line_endings(dict);
    if (!endings ||
        std::all_of(endings->begin(), endings->end(), [](std::uint8_t e) { return e == 0; }))
        return;
    const auto points = dict_get_points(dict, *subtype == "Line" ? "L" : "Vertices");
    if (!points)
        return;
    const auto box = extend_bounds(std::nullopt, *points);
    const double w = bs_width(dict);
    const double m = 3 * w + 6 + 0.5 * w + 1;
    const cos::Object* rect_value = dict.get("Rect");
    const cos::Array* rect_array = rect_value ? rect_value->as_array() : nullptr;
    if (!box || !rect_array)
        return;
    const std::vector<double> rect = collect_numbers(*rect_array);
    if (rect.size() < 4)
        return;
    const std::array<double, 4> grown = {
        low_bound(rect[0], (*box)[0] - m), low_bound(rect[1], (*box)[1] - m),
        high_bound(rect[2], (*box)[2] + m), high_bound(rect[3], (*box)[3] + m)};
    if (!std::equal(grown.begin(), grown.end(), rect.begin()))
        dict_set(dict, "Rect", real_array({grown.begin(), grown.end()}));
}

// BS with S set to the style; a dashed border gets the dash array [3] unless it has one, any
// other style loses D. The width stays what it was: taken over from an old Border array, which
// BS replaces.
void write_border_style(cos::Dictionary& dict, const std::string& style) {
    const cos::Object* old = dict.get("BS");
    const cos::Dictionary* old_dict = old ? dictionary_of(*old) : nullptr;
    cos::Dictionary bs = old_dict ? *old_dict : cos::Dictionary();
    if (!bs.contains_key("W"))
        dict_set(bs, "W", border_width(dict));
    dict_set(bs, "S", cos::Object::name(style));
    if (style != "D")
        bs.remove("D");
    else if (!bs.contains_key("D"))
        dict_set(bs, "D", cos::Object(cos::Array{cos::Object(std::int64_t{3})}));
    dict_set(dict, "BS", cos::Object(std::move(bs)));
    dict.remove("Border");
}

}  // namespace

bool known_border_style(std::string_view name) {
    return name == "S" || name == "D" || name == "B" || name == "I" || name == "U";
}

std::optional<std::string_view> line_ending_name(std::uint8_t ending) {
    if (ending >= kLeNames.size())
        return std::nullopt;
    return kLeNames[ending];
}

cos::Object line_endings_array(std::uint8_t start, std::uint8_t end) {
    return cos::Array{cos::Object::name(line_ending_name(start).value_or("None")),
                      cos::Object::name(line_ending_name(end).value_or("None"))};
}

double bs_width(const cos::Dictionary& annotation) {
    const cos::Object* bs = annotation.get("BS");
    const cos::Dictionary* dict = bs ? dictionary_of(*bs) : nullptr;
    const cos::Object* w = dict ? dict->get("W") : nullptr;
    const auto width = w ? w->as_number() : std::nullopt;
    if (!width)
        return 1;
    return (std::isnan(*width) || *width < 0) ? 0 : *width;
}

std::optional<std::vector<std::uint8_t>> current_line_endings(const cos::Dictionary& annotation) {
    const cos::Object* subtype_value = annotation.get("Subtype");
    const auto subtype = subtype_value ? subtype_value->as_name() : std::nullopt;
    if (!subtype)
        return std::nullopt;
    const cos::Object* le = annotation.get("LE");
    if (*subtype == "Line" || *subtype == "PolyLine") {
        if (!le)
            return std::vector<std::uint8_t>{0, 0};
        const cos::Array* array = le->as_array();
        if (!array || array->size() != 2)
            return std::nullopt;
        std::vector<std::uint8_t> out;
        for (const cos::Object& item : *array) {
            const auto name = item.as_name();
            const auto ending = name ? ending_of_name(*name) : std::nullopt;
            if (!ending)
                return std::nullopt;
            out.push_back(*ending);
        }
        return out;
    }
    if (*subtype == "FreeText" && annotation.contains_key("CL")) {
        const auto name = le ? le->as_name() : std::nullopt;
        const auto ending = ending_of_name(name.value_or("None"));
        if (!ending)
            return std::nullopt;
        return std::vector<std::uint8_t>{*ending};
    }
    return std::nullopt;
}

void set_modified_date(cos::Dictionary& annotation, const EditContext& context) {
    if (context.date)
        dict_set_string(annotation, "M", cos::String{*context.date, false});
}

Result<cos::Object> editable_comment(const cos::Document& document, cos::ObjectId id) {
    cos::Object copy = document.get_object(id.number)->clone();
    if (!dictionary_of(copy))
        return std::unexpected(AnnotError(cos::Error::not_dictionary(id)));
    return copy;
}

Result<void> apply_style(cos::Document& document, cos::ObjectId id, const StyleChange& change,
                         const EditContext& context) {
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    if (change.colour) {
        const Rgb3 c{clamp01((*change.colour)[0]), clamp01((*change.colour)[1]),
                     clamp01((*change.colour)[2])};
        if (change.free_text) {
            const double size = read_da(dict).font_size;
            dict_set_string(dict, "DA",
                            cos::String{fmt::format("{} {} {} rg /Helv {} Tf", format_number(c[0]),
                                                    format_number(c[1]), format_number(c[2]),
                                                    format_number(size)),
                                        false});
            write_rich_text(dict);
        } else {
            dict_set(dict, "C", real_array({c[0], c[1], c[2]}));
        }
    }
    if (change.opacity) {
        const double opacity = clamp01(*change.opacity);
        if (opacity < 1)
            dict_set(dict, "CA", opacity);
        else
            dict.remove("CA");
    }
    if (change.border_width) {
        const cos::Object* old = dict.get("BS");
        const cos::Dictionary* old_dict = old ? dictionary_of(*old) : nullptr;
        cos::Dictionary bs = old_dict ? *old_dict : cos::Dictionary();
        dict_set(bs, "W", *change.border_width > 0 ? *change.border_width : 0.0);
        dict_set(dict, "BS", cos::Object(std::move(bs)));
        dict.remove("Border");
    }
    if (change.border_style)
        write_border_style(dict, *change.border_style);
    if (change.line_endings && !change.line_endings->empty()) {
        const auto& endings = *change.line_endings;
        if (endings.size() == 1)
            dict_set(dict, "LE", cos::Object::name(line_ending_name(endings[0]).value_or("None")));
        else
            dict_set(dict, "LE", line_endings_array(endings[0], endings[1]));
    }
    grow_rect_for_endings(dict);
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    return {};
}

Result<void> set_stamp_rect(cos::Document& document, cos::ObjectId id, const Box& rect,
                            const EditContext& context) {
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    dict_set(dict, "Rect", real_array({rect.begin(), rect.end()}));
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    return {};
}

Result<void> write_ink(cos::Document& document, cos::ObjectId id,
                       const std::vector<Stroke>& strokes, const Box& rect,
                       const EditContext& context) {
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    cos::Array ink;
    for (const Stroke& stroke : strokes) {
        std::vector<double> numbers;
        for (const Point p : stroke) {
            numbers.push_back(p.x);
            numbers.push_back(p.y);
        }
        ink.push_back(real_array(numbers));
    }
    dict_set(dict, "InkList", cos::Object(std::move(ink)));
    dict_set(dict, "Rect", real_array({rect.begin(), rect.end()}));
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    return {};
}

std::optional<Box> extend_bounds(std::optional<Box> box, const std::vector<Point>& points) {
    for (const Point p : points) {
        if (!box) {
            box = Box{p.x, p.y, p.x, p.y};
            continue;
        }
        (*box)[0] = low_bound((*box)[0], p.x);
        (*box)[1] = low_bound((*box)[1], p.y);
        (*box)[2] = high_bound((*box)[2], p.x);
        (*box)[3] = high_bound((*box)[3], p.y);
    }
    return box;
}

std::optional<std::vector<cos::Object>> take_array(const cos::SharedObject& object) {
    const cos::Array* array = object ? object->as_array() : nullptr;
    if (!array)
        return std::nullopt;
    return std::vector<cos::Object>(array->begin(), array->end());
}

std::optional<Box> ink_bounds(const std::vector<Stroke>& strokes) {
    std::optional<Box> box;
    for (const Stroke& stroke : strokes)
        box = extend_bounds(box, stroke);
    return box;
}

}  // namespace folionix::annot
