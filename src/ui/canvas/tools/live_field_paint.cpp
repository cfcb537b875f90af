/*
 * Turns a form field's current value into what gets painted for its widget: bullets, a check mark
 * or dot, or the rows of a list. The functions only read the field and return plain data. The
 * check box and radio tests go by the first value string, while the list compares every option
 * with the whole value, since several rows can be chosen.
 */
#include "ui/canvas/tools/live_field_paint.hpp"

#include <algorithm>
#include <cmath>

#include "forms/values/set_value.hpp"

namespace folionix::ui::canvas {

std::string masked_value(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so the two bytes C3 A9 give
        // one bullet.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += "\u2022";
    }
    return out;
}

const std::string* first_value(const folionix::forms::Field& field) {
    return field.value.empty() ? nullptr : &field.value.front();
}

bool shows_check_mark(const folionix::forms::Field& field) {
    const std::string* value = first_value(field);
    return value != nullptr && *value != "Off";
}

bool shows_radio_dot(const folionix::forms::Field& field, const folionix::forms::Widget& widget) {
    const std::string* value = first_value(field);
    if (value == nullptr || !widget.on_state) return value == nullptr && !widget.on_state;
    return *value == *widget.on_state;
}

LiveListRows live_list_rows(const folionix::forms::Field& field,
                            const folionix::forms::Widget& widget) {
    LiveListRows rows;
    rows.layout = widget.list_layout.value_or(folionix::forms::ListLayout{0, 2, 13.8, 12});
    // At a quarter turn the rows stack along the rectangle's width, so that side is the height to
    // fill.
    const bool turned = widget.rotation == 90 || widget.rotation == 270;
    const double height = std::max(
        turned ? widget.rect[2] - widget.rect[0] : widget.rect[3] - widget.rect[1], 1.0);
    const double fit = std::floor((height - rows.layout.inset) / rows.layout.row_height);
    // An infinite or NaN quotient must not reach the integer cast; visible then stays 1. With the
    // fallback layout a height of 100 gives floor(98 / 13.8) = 7 rows.
    if (std::isfinite(fit) && rows.layout.row_height > 0)
        rows.visible = static_cast<std::uint64_t>(std::clamp(fit, 1.0, 10000.0));
    std::vector<std::uint64_t> chosen;
    rows.selected.resize(field.options.size());
    for (std::size_t i = 0; i < field.options.size(); ++i) {
        rows.selected[i] = std::ranges::find(field.value, field.options[i].export_value) !=
                           field.value.end();
        if (rows.selected[i]) chosen.push_back(i);
    }
    rows.first = folionix::forms::list_top_index(rows.layout.top_index, chosen, rows.visible,
                                                 field.options.size());
    return rows;
}

}  // namespace folionix::ui::canvas
