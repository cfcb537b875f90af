#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "xfa/template_model.hpp"

namespace folionix::xfa {

// What a PDF widget made from a field gets of its border.
struct WidgetBorder {
    enum class Style : std::uint8_t { None, Solid, Underline };
    std::optional<Rgb> color;
    std::optional<Rgb> background;
    double width = 0;  // 0.1 to 12 points once a border is there
    Style style = Style::None;
    bool operator==(const WidgetBorder&) const = default;
};

// The widget border of a field's border record; without one, a thin black frame on white when
// `default_when_missing`, else nothing.
WidgetBorder widget_border(const std::optional<Border>& border, bool default_when_missing);

// The default value text of every field with an id (rich text as plain text, other kinds
// empty), the later of two with one id winning. Fields in exclusion groups are not included.
void field_values_by_id(const std::vector<TemplateItem>& items,
                        std::map<std::string, std::string>& values, unsigned depth);

}  // namespace folionix::xfa
