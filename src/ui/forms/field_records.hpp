#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The interface's view of a document's form fields: what the editing code compares before and
// after an edit to find the fields that changed. Every comparison is member by member: texts by
// bytes, coordinates by value (so a NaN coordinate is never equal), absent equal only to absent,
// tagged values only to the same tag, lists pairwise in order.
namespace folionix::ui::forms {

// One widget of a field.
struct FieldWidget {
    std::uint8_t highlight = 0;
    std::uint8_t check_style = 0;
    std::uint64_t page = 0;
    std::uint32_t object = 0;  // the widget annotation's object id
    std::uint16_t generation = 0;
    std::optional<std::uint64_t> annotation;  // its position in the page's annotation list
    std::array<double, 4> rect{};             // left, bottom, right, top
    std::optional<std::string> on_state;
    std::optional<std::string> caption;
    std::optional<std::string> appearance;  // the default appearance text
    std::uint64_t flags = 0;
    // A rotated or scaled appearance: a point, an angle and its quarter-turn count.
    std::optional<std::pair<std::array<double, 3>, std::uint64_t>> transform;

    bool operator==(const FieldWidget&) const = default;
};

// One option of a list or combo box.
struct FieldOption {
    std::string export_value;
    std::string display;
    bool operator==(const FieldOption&) const = default;
};

// A reference to another object, tagged by what it is (a field, a widget, a page ...).
struct ObjectRef {
    std::uint8_t kind = 0;
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    bool operator==(const ObjectRef&) const = default;
};

// One property of a field that only some field kinds have, keyed by a property byte.
struct KeyedValue {
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Script {
        std::string code;
        bool operator==(const Script&) const = default;
    };
    struct Name {
        std::string name;
        bool operator==(const Name&) const = default;
    };
    struct Names {
        std::vector<std::string> names;
        bool operator==(const Names&) const = default;
    };
    struct Number {
        std::int64_t value = 0;
        bool operator==(const Number&) const = default;
    };
    struct FlaggedNames {
        std::vector<std::string> names;
        std::uint8_t flag = 0;
        bool operator==(const FlaggedNames&) const = default;
    };
    std::uint8_t key = 0;
    std::variant<Text, Script, Name, Names, Number, FlaggedNames> value;
    bool operator==(const KeyedValue&) const = default;
};

// A display format the form's scripts were recognised to apply (a date picture, a number
// format ...): its kind and its picture text.
struct FieldFormat {
    std::uint8_t kind = 0;
    std::string picture;
    bool operator==(const FieldFormat&) const = default;
};

// What the form's scripts of a field were recognised to do.
struct RecognisedScripts {
    struct Range {
        std::optional<double> lower;
        std::optional<double> upper;
        bool operator==(const Range&) const = default;
    };
    // A calculation from an operator over named fields, or one whose script is kept as text.
    struct Operator {
        std::uint8_t op = 0;
        std::vector<std::string> fields;
        bool operator==(const Operator&) const = default;
    };
    struct Custom {
        std::string script;
        bool operator==(const Custom&) const = default;
    };

    std::optional<Range> range;
    std::vector<std::string> special_keys;
    std::optional<std::string> keystroke;
    std::optional<std::string> validate;
    std::optional<std::string> format_script;
    std::optional<std::string> calculate_script;
    std::optional<std::variant<Operator, Custom>> calculation;
    std::optional<FieldFormat> format;

    bool operator==(const RecognisedScripts&) const = default;
};

// One terminal form field as far as the interface compares and edits it.
struct Field {
    std::string full_name;
    std::vector<FieldWidget> widgets;
    std::vector<FieldOption> options;
    std::vector<ObjectRef> references;
    std::vector<KeyedValue> properties;
    RecognisedScripts scripts;

    bool operator==(const Field&) const = default;
};

}  // namespace folionix::ui::forms
