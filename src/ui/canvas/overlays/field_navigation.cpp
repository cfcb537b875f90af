/*
 * Flattens a document's fields into a list of stops, then steps through that list by position. The
 * list is a snapshot of names and indices, so it has to be built again when fields, widgets or
 * pages change. Arrow keys in a list box take a separate path, which leaves the field as it is and
 * returns an edit for the caller to apply.
 */
#include "ui/canvas/overlays/field_navigation.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

std::vector<FieldStop> field_tab_order(std::span<const folionix::forms::Field> fields) {
    std::vector<FieldStop> order;
    for (const folionix::forms::Field& field : fields) {
        const bool typed = field.kind == folionix::forms::FieldKind::Text ||
                           field.kind == folionix::forms::FieldKind::Combo ||
                           field.kind == folionix::forms::FieldKind::List;
        if (!typed || field.read_only()) continue;
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const folionix::forms::Widget& w = field.widgets[i];
            if (!w.page || w.hidden) continue;
            // `i` counts skipped widgets too, so it remains a valid index into `field.widgets`.
            order.push_back({field.name, i, *w.page});
        }
    }
    std::ranges::stable_sort(order, {}, &FieldStop::page);
    return order;
}

std::optional<FieldStop> next_field_stop(std::span<const FieldStop> order, const std::string& field,
                                         std::uint64_t widget, bool forward) {
    auto at = std::ranges::find_if(
        order, [&](const FieldStop& s) { return s.field == field && s.widget == widget; });
    if (at == order.end()) {
        at = std::ranges::find(order, field, &FieldStop::field);
        if (at == order.end()) return std::nullopt;
    }
    const std::size_t i = static_cast<std::size_t>(at - order.begin());
    const std::size_t n = order.size();
    // Adding n first keeps the unsigned index from wrapping below zero: back from stop 0 of 3
    // gives (0 + 3 - 1) % 3 = 2. A lone stop leads to itself.
    return order[forward ? (i + 1) % n : (i + n - 1) % n];
}

std::optional<engine::EditOp> list_box_step(const folionix::forms::Field& field, bool up) {
    if (field.options.empty()) return std::nullopt;
    std::size_t index = 0;
    // With several values chosen the step starts from the last one, and the edit built below
    // carries a single value.
    if (!field.value.empty()) {
        const auto found =
            std::ranges::find(field.options, field.value.back(), &folionix::forms::ChoiceOption::export_value);
        if (found != field.options.end())
            index = static_cast<std::size_t>(found - field.options.begin());
    }
    std::size_t next = index;
    if (up && index > 0) next = index - 1;
    if (!up && index + 1 < field.options.size()) next = index + 1;
    if (next == index) return std::nullopt;
    engine::FieldValue value;
    value.value = engine::FieldValue::Choice{{field.options[next].export_value}};
    return engine::EditOp{engine::EditOp::FillField{field.name, std::move(value)}};
}

}  // namespace folionix::ui::canvas
