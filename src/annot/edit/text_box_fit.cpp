// Font size of free texts, and boxes that follow their text.
#include "annot/edit/text_box_fit.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "annot/annot_store.hpp"
#include "annot/comment_builders.hpp"
#include "annot/default_appearance.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/format_number.hpp"
#include "annot/rich_text.hpp"
#include "fonts/text_width.hpp"
#include "fonts/text_wrap.hpp"

namespace folionix::annot {
namespace {

double min_no_nan(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
double max_no_nan(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

// W of a direct BS dictionary (negative as 0), or none.
std::optional<double> direct_bs_width(const cos::Dictionary& entries) {
    const cos::Object* bs = entries.get("BS");
    const cos::Dictionary* dict = bs ? bs->as_dict() : nullptr;
    const cos::Object* w = dict ? dict->get("W") : nullptr;
    const auto width = w ? w->as_number() : std::nullopt;
    if (!width)
        return std::nullopt;
    return *width > 0 ? *width : 0.0;
}

double text_inset(const cos::Dictionary& entries) {
    const auto w = direct_bs_width(entries);
    return w ? 2 * (*w + 2) : 6;
}

// The widest line of the text in Helvetica at the size.
double widest_line(std::string_view text, double size) {
    double widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        std::string_view line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        widest = std::max(widest, fonts::helvetica_text_width(line, size));
        start = lf + 1;
    }
    return widest;
}

std::optional<std::array<double, 6>> callout_line(const cos::Dictionary& entries) {
    const cos::Object* cl = entries.get("CL");
    const cos::Array* array = cl ? cl->as_array() : nullptr;
    if (!array)
        return std::nullopt;
    const std::vector<double> numbers = collect_numbers(*array);
    if (numbers.size() != 6)
        return std::nullopt;
    std::array<double, 6> out{};
    std::copy(numbers.begin(), numbers.end(), out.begin());
    return out;
}

}  // namespace

Result<void> write_font_size(cos::Document& document, cos::ObjectId id, double size,
                             const EditContext& context) {
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    const auto colour = read_da(dict).colour;
    dict_set_string(dict, "DA",
                    cos::String{fmt::format("{} {} {} rg /Helv {} Tf", format_number(colour[0]),
                                            format_number(colour[1]), format_number(colour[2]),
                                            format_number(size)),
                                false});
    write_rich_text(dict);
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    return {};
}

std::optional<Box> fit_text_box(const cos::Document& document, std::uint32_t number,
                                std::string_view text) {
    const cos::Dictionary entries = comment_entries(document, number);
    const double size = read_da(entries).font_size;
    const double p = text_inset(entries);
    const auto rect = dict_get_numbers(entries, "Rect");
    if (!rect || rect->size() != 4 ||
        !std::all_of(rect->begin(), rect->end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    Box box{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    if (entries.contains_key("CL")) {
        const auto rd = dict_get_numbers(entries, "RD");
        if (!rd || rd->size() != 4 ||
            !std::all_of(rd->begin(), rd->end(), [](double v) { return v >= 0; }))
            return std::nullopt;
        box = {box[0] + (*rd)[0], box[1] + (*rd)[1], box[2] - (*rd)[2], box[3] - (*rd)[3]};
    }
    double width = box[2] - box[0];
    if (!std::isfinite(width) || width < 1)
        width = std::clamp(widest_line(text, size) + p + 4, 40.0, 300.0);
    const auto lines = fonts::wrap_text_helvetica(text, size, std::max(width - p, 1.0));
    const double n = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
    const double left = min_no_nan(box[0], box[2]);
    const double top = max_no_nan(box[1], box[3]);
    return Box{left, top - p - 2 - 1.2 * size * n, left + width, top};
}

Result<void> place_text_box(cos::Document& document, cos::ObjectId id, const Box& box,
                            const EditContext& context, bool skip_check) {
    const double x0 = min_no_nan(box[0], box[2]);
    const double x1 = max_no_nan(box[0], box[2]);
    const double y0 = min_no_nan(box[1], box[3]);
    const double y1 = max_no_nan(box[1], box[3]);
    if (!acceptable_number(x0) || !acceptable_number(x1) || !acceptable_number(y0) ||
        !acceptable_number(y1) || x1 - x0 < 1 || y1 - y0 < 1)
        return std::unexpected(AnnotError::message("invalid rectangle (too small)"));
    const cos::Dictionary old = comment_entries(document, id.number);
    if (!skip_check) {
        if (auto checked = check_redrawable(document, old); !checked)
            return checked;
    }
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    if (const auto cl = callout_line(dict)) {
        const Point tip{(*cl)[0], (*cl)[1]};
        const Point knee{(*cl)[2], (*cl)[3]};
        const Point end = callout_anchor({x0, y0, x1, y1}, knee);
        const double w = direct_bs_width(dict).value_or(1);
        const double m = 0.5 * w + (3 * w + 6) + 1;
        const Box rect{min_no_nan(x0, min_no_nan(tip.x, knee.x) - m),
                       min_no_nan(y0, min_no_nan(tip.y, knee.y) - m),
                       max_no_nan(x1, max_no_nan(tip.x, knee.x) + m),
                       max_no_nan(y1, max_no_nan(tip.y, knee.y) + m)};
        dict_set(dict, "Rect", real_array({rect.begin(), rect.end()}));
        dict_set(dict, "CL", real_array({tip.x, tip.y, knee.x, knee.y, end.x, end.y}));
        dict_set(dict, "RD", real_array({x0 - rect[0], y0 - rect[1], rect[2] - x1, rect[3] - y1}));
    } else {
        dict_set(dict, "Rect", real_array({x0, y0, x1, y1}));
        dict.remove("RD");
    }
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    if (skip_check) {
        auto drawn = rebuild_appearance(document, id);
        if (!drawn)
            set_object(document, id, cos::Object(old));
        return drawn;
    }
    return refresh_or_restore(document, id, old);
}

Result<void> set_font_size(cos::Document& document, std::uint64_t page, std::uint64_t position,
                           double size, const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    const cos::Dictionary old = comment_entries(document, id.number);
    if (old.get_name("Subtype") != std::optional<std::string_view>("FreeText"))
        return std::unexpected(
            AnnotError::message("only text boxes, typewriter text and callouts have a font size"));
    if (!std::isfinite(size) || size < 1 || size > 400)
        return std::unexpected(AnnotError::message("font size must be 1\u2013400 pt"));
    if (auto checked = check_redrawable(document, old); !checked)
        return checked;
    if (auto written = write_font_size(document, id, size, context); !written)
        return written;
    const std::string text =
        dict_get_text(document, comment_entries(document, id.number), "Contents").value_or("");
    Result<void> placed;
    if (auto fitted = fit_text_box(document, id.number, text)) {
        if (!old.contains_key("CL")) {
            // A text box only grows: a smaller size never shortens it.
            const cos::Dictionary now = comment_entries(document, id.number);
            const cos::Object* rect_value = now.get("Rect");
            const cos::Array* rect = rect_value ? rect_value->as_array() : nullptr;
            const std::vector<double> numbers =
                rect ? collect_numbers(*rect) : std::vector<double>{};
            if (numbers.size() >= 4)
                (*fitted)[1] = min_no_nan((*fitted)[1], min_no_nan(numbers[1], numbers[3]));
        }
        placed = place_text_box(document, id, *fitted, context, false);
    } else {
        placed = refresh_or_restore(document, id, old);
    }
    if (!placed)
        set_object(document, id, cos::Object(old));
    return placed;
}

}  // namespace folionix::annot
