#pragma once

// A form field as the layout placed it: everything the page writer needs to make one AcroForm
// field and widget of it, in page coordinates (points from the top-left corner).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "xfa/template_queries.hpp"
#include "xfa/text_layout.hpp"

namespace folionix::xfa {

struct TextWidget {
    bool operator==(const TextWidget&) const = default;
};
struct PasswordWidget {
    bool operator==(const PasswordWidget&) const = default;
};
struct ChoiceWidget {
    std::vector<std::pair<std::string, std::string>> items;  // (export value, display text)
    bool list_box = false;
    bool multi_select = false;
    bool editable = false;
    bool operator==(const ChoiceWidget&) const = default;
};
struct SignatureWidget {
    bool operator==(const SignatureWidget&) const = default;
};
struct ImageWidget {
    bool operator==(const ImageWidget&) const = default;
};
struct DateWidget {
    std::string format;  // the AF date format, "yyyy-mm-dd" when the picture gives none usable
    bool operator==(const DateWidget&) const = default;
};
struct CheckBoxWidget {
    std::string on_value;
    bool round = false;
    bool operator==(const CheckBoxWidget&) const = default;
};
struct RadioWidget {
    std::string group;  // the exclusion group's PDF name
    std::string on_value;
    bool round = false;
    bool operator==(const RadioWidget&) const = default;
};
struct PushButtonWidget {
    std::string label;
    bool operator==(const PushButtonWidget&) const = default;
};

using WidgetKind =
    std::variant<TextWidget, PasswordWidget, ChoiceWidget, SignatureWidget, ImageWidget, DateWidget,
                 CheckBoxWidget, RadioWidget, PushButtonWidget>;

// What a button's click script does, where a plain PDF action can do the same.
struct ClickAction {
    enum class Kind : std::uint8_t { None, ResetForm, Print, Save, OpenUrl, Script };
    Kind kind = Kind::None;
    std::string text;  // OpenUrl: the address; Script: the whole script
    bool operator==(const ClickAction&) const = default;
};

struct PlacedField {
    std::optional<std::uint64_t> max_chars;
    WidgetBorder appearance;
    ClickAction action;
    std::string name;  // partial name, unique in the laid-out form
    std::string som;
    std::vector<std::string> export_values;
    std::optional<std::string> tooltip;
    std::optional<std::string> value;
    std::optional<std::string> default_value;
    WidgetKind widget;
    FontStyle font;
    double x = 0, y = 0, w = 0, h = 0;
    bool multi_line = false;
    bool read_only = false;
    std::optional<HAlign> align;
    bool operator==(const PlacedField&) const = default;
};

}  // namespace folionix::xfa
