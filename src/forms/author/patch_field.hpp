#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/appearance/check_drawing.hpp"
#include "forms/author/field_actions.hpp"
#include "forms/author/field_look.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"
#include "forms/script_hook.hpp"

namespace folionix::forms {

struct WidgetCaption {
    std::size_t widget = 0;
    std::string text;
    bool operator==(const WidgetCaption&) const = default;
};
struct WidgetRect {
    std::size_t widget = 0;
    std::array<double, 4> corners{};  // two opposite corners, in any order
    bool operator==(const WidgetRect&) const = default;
};
struct WidgetRotation {
    std::size_t widget = 0;
    std::int64_t degrees = 0;
    bool operator==(const WidgetRotation&) const = default;
};

// Everything the properties dialog changed for one field; an absent member keeps the property.
struct FieldPatch {
    std::optional<std::string> name;     // new partial name
    std::optional<std::string> tooltip;  // empty removes TU
    std::optional<WidgetCaption> caption;
    std::optional<bool> read_only;
    std::optional<bool> required;
    std::optional<bool> multiline;                        // text fields only
    std::optional<std::optional<std::uint64_t>> max_len;  // inner none removes MaxLen
    std::optional<std::vector<ChoiceOption>> options;  // in the order shown
    std::optional<double> font_size;  // 0: automatic
    std::optional<WidgetRect> rect;
    std::optional<FieldTextStyle> style;
    std::optional<LookPatch> look;
    std::optional<FieldFormat> format;
    std::optional<std::optional<RangeCheck>> validate;
    std::optional<Calculation> calculation;
    std::vector<std::pair<std::uint32_t, bool>> flag_changes;  // (mask, set), in order
    std::optional<std::uint64_t> alignment;
    std::optional<std::optional<std::string>> default_value;
    std::optional<bool> locked;
    std::optional<std::vector<FieldActionEntry>> actions;
    std::optional<CheckStyle> check_style;
    std::optional<WidgetRotation> rotation;
};

// Writes the patch into the field, its widgets, its actions and the calculation order, rebuilds
// the widgets' appearances and returns the field's full name after the change. Checks that need
// no document come first; later failures leave earlier writes for the caller to discard. A
// changed calculation recalculates the form, running calculate scripts through the runner.
Result<std::string> patch_field(cos::Document& document, std::string_view full_name,
                                const FieldPatch& patch, FieldScriptRunner& runner);

// The rectangle turned a quarter turn about its centre; none when not finite or under 4 x 4.
std::optional<std::array<double, 4>> turn_rect(const std::array<double, 4>& rect);

// Whether the patch changes anything the widgets' appearances are drawn from (not so a new
// name, tooltip, read-only or required flag, lock, default, validation or action list).
bool patch_redraws(const FieldPatch& patch);

// The caption when the patch holds nothing else.
std::optional<WidgetCaption> patch_only_caption(const FieldPatch& patch);

FormError no_widget_message(std::size_t widget, std::string_view field_name);

}  // namespace folionix::forms
