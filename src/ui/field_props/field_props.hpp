#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/field_records.hpp"

namespace folionix::ui::field_props {

// A widget's new rectangle; the widget index travels with it.
struct WidgetRect {
    std::uint64_t widget = 0;
    std::array<double, 4> rect{};  // left, bottom, right, top
    bool operator==(const WidgetRect&) const = default;
};

// The change set the field-properties dialog makes for one field: each property is absent when
// it stays as it is. Flags are three-valued (absent, false, true). The empty change set means
// nothing changed, and no edit is made for the field.
struct FieldProps {
    std::optional<std::string> name;
    std::optional<std::string> tooltip;
    std::optional<std::string> caption;
    std::optional<std::string> default_value;
    std::optional<std::uint32_t> max_length;
    std::optional<double> font_size;
    std::optional<bool> read_only;
    std::optional<bool> required;
    std::optional<bool> multiline;
    std::optional<forms::FieldFormat> format;
    std::optional<std::vector<forms::KeyedValue>> actions;
    std::optional<std::vector<forms::FieldOption>> options;
    std::optional<WidgetRect> widget_rect;
    std::vector<std::pair<std::uint32_t, bool>> flag_changes;  // flag bit, new state

    bool operator==(const FieldProps&) const = default;
};

}  // namespace folionix::ui::field_props
