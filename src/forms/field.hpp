#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "forms/af/records.hpp"
#include "forms/appearance/helpers.hpp"
#include "forms/button_action.hpp"

namespace folionix::forms {

// The default appearance of a field that names none, anywhere up its tree.
inline constexpr std::string_view kFieldFallbackDa = "/Helv 0 Tf 0 g";

// Field flag bits the listing itself interprets, and the common ones callers test.
inline constexpr std::uint32_t kFlagReadOnly = 1;
inline constexpr std::uint32_t kFlagRequired = 2;
inline constexpr std::uint32_t kFlagRadio = 0x8000;
inline constexpr std::uint32_t kFlagPushButton = 0x10000;
inline constexpr std::uint32_t kFlagCombo = 0x20000;

enum class FieldKind : std::uint8_t { Text, CheckBox, Radio, PushButton, Combo, List, Signature };

struct ChoiceOption {
    std::string export_value;
    std::string display;
    // What a list shows for it: the display text, or the export value when that is empty.
    const std::string& shown() const { return display.empty() ? export_value : display; }
    bool operator==(const ChoiceOption&) const = default;
};

// One widget of a field as the field list reads it.
struct Widget {
    std::optional<std::uint64_t> page;      // first page whose Annots lists it (0-based)
    std::optional<ListLayout> list_layout;  // list boxes only
    std::optional<std::string> on_state;    // check boxes and radio buttons only
    std::optional<std::string> appearance_state;
    std::optional<std::string> caption;  // push buttons only
    cos::ObjectId id;
    std::array<double, 4> rect{};  // x0 <= x1, y0 <= y1; all 0 when unusable
    std::optional<std::uint64_t> tab_order;
    std::int64_t rotation = 0;
    bool locked = false;
    bool hidden = false;

    bool operator==(const Widget&) const = default;
};

// What a list read with a preview bound keeps of a longer text value besides its start: the
// stored value's length and a digest of its stored bytes, which tell a change anywhere in it.
struct CutValue {
    std::uint64_t stored_bytes = 0;
    std::uint64_t digest = 0;
    bool operator==(const CutValue&) const = default;
};

// One terminal field with its inherited attributes and recognised scripts.
struct Field {
    std::optional<std::uint64_t> max_len;
    std::optional<RangeCheck> validate;
    std::vector<std::string> custom_scripts;  // "format", "keystroke", "validate", "calculate"
    std::optional<std::string> format_script;
    std::optional<std::string> keystroke_script;
    std::optional<std::string> validate_script;
    std::optional<std::string> calculate_script;
    std::optional<Calculation> calculation;
    FieldFormat format;
    std::string name;
    std::vector<std::string> value;
    // Set when `value` holds only the start of a longer text (a list read with a preview bound).
    std::optional<CutValue> value_cut;
    std::vector<std::string> default_value;
    std::vector<ChoiceOption> options;
    std::string da;
    std::vector<Widget> widgets;
    std::optional<std::string> tooltip;
    std::optional<ButtonAction> button_action;
    cos::ObjectId id;
    std::int64_t quadding = 0;
    std::uint32_t flags = 0;
    FieldKind kind = FieldKind::Text;

    bool read_only() const { return (flags & kFlagReadOnly) != 0; }
    bool required() const { return (flags & kFlagRequired) != 0; }
    bool operator==(const Field&) const = default;
};

struct FieldList {
    std::vector<Field> fields;
    // Records reached only through page widgets, not through the AcroForm's Fields array.
    std::uint64_t missing_from_fields_array = 0;
    // Fields nested deeper than the tree is read (kMaxFieldDepth levels, or a widget whose
    // Parent chain is longer than kMaxParentClimb) were left out: the form is too deep to fill.
    bool too_deep = false;
    // A text field's value longer than this many stored bytes is kept as its start only.
    std::size_t value_bound = SIZE_MAX;
};

// A value as callers hand it to the setters.
struct TextValue {
    std::string text;
    bool operator==(const TextValue&) const = default;
};
struct CheckValue {
    bool checked = false;
    bool operator==(const CheckValue&) const = default;
};
struct RadioValue {
    std::optional<std::string> export_value;  // none: every button off
    bool operator==(const RadioValue&) const = default;
};
struct ChoiceValue {
    std::vector<std::string> selected;
    bool operator==(const ChoiceValue&) const = default;
};
using FieldValue = std::variant<TextValue, CheckValue, RadioValue, ChoiceValue>;

// The debug form messages quote: Text("a"), Check(true), Radio(Some("x")), Choice(["a", "b"]);
// `pretty` puts each payload item on its own indented line.
std::string debug_text(const FieldValue& value, bool pretty = false);

}  // namespace folionix::forms
