#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/af/records.hpp"
#include "forms/author/field_actions.hpp"
#include "forms/field.hpp"
#include "ui/field_props/shared_field_props.hpp"
#include "ui/forms/field_selection.hpp"

// The working record of the field-properties dialog: one field's properties as the dialog shows
// and edits them. The opener fills it and a snapshot with the same values; the confirmation
// compares the two and writes only what differs, so an untouched dialog changes nothing.
namespace folionix::ui::field_props {

using Rgb = std::array<double, 3>;

// Field kinds in the order the dialog stores them.
enum FieldKindByte : std::uint8_t {
    kText = 0,
    kCheckBox = 1,
    kRadio = 2,
    kButton = 3,
    kDropdown = 4,
    kListBox = 5,
    kSignature = 6,
};

// The tabs, by number.
enum TabByte : std::uint8_t {
    kGeneralTab = 0,
    kAppearanceTab = 1,
    kPositionTab = 2,
    kOptionsTab = 3,
    kFormatTab = 4,
    kValidateTab = 5,
    kCalculateTab = 6,
    kActionsTab = 7,
};

// The look of the field's first widget.
struct FieldAppearance {
    std::optional<Rgb> border_color;
    std::optional<Rgb> fill_color;
    double border_width = 1;
    Rgb text_color{0, 0, 0};
    std::uint8_t font = 0;          // 0 Helvetica, 1 Times Roman, 2 Courier
    std::uint8_t border_style = 0;  // 0 Solid, 1 Dashed, 2 Beveled, 3 Inset, 4 Underline
    // The default appearance names a font other than the three standard ones.
    bool custom_font = false;
    bool operator==(const FieldAppearance&) const = default;
};

// The action being put together in the Actions tab.
struct ActionDraft {
    std::uint8_t trigger = 0;  // forms::ActionTrigger order
    std::uint8_t kind = 0;     // 0 JavaScript, 1 web link, 2 reset, 3 menu item, 4 page view,
                               // 5 show, 6 hide, 7 submit
    std::string text;
    bool operator==(const ActionDraft&) const = default;
};

// A refused "Add": shown under the button while the action kind and value are the ones refused,
// so the message can be read and never speaks of another input.
struct ActionError {
    std::uint8_t kind = 0;
    std::string text;
    std::string message;  // English; translated where shown
};

struct FieldPropsState {
    std::uint8_t kind = kText;
    std::uint8_t tab = kGeneralTab;
    std::string full_name;
    std::uint64_t widget = 0;
    std::string name;
    std::string tooltip;
    bool read_only = false;
    bool required = false;
    bool locked = false;
    std::uint32_t flags = 0;
    std::optional<FieldAppearance> appearance;
    double font_size = 0;  // 0: automatic
    std::uint64_t alignment = 0;  // quadding: 0 left, 1 centre, 2 right
    std::array<double, 4> rect{};  // left, bottom, width, height
    std::int64_t rotation = 0;
    bool multi_line = false;
    bool limit_length = false;
    std::uint64_t max_length = 0;
    std::string default_value;
    std::string export_value;
    std::uint8_t check_style = 255;  // 255: none to edit
    std::string caption;
    // The options of a list or drop-down in the order shown, each with its export value, so an
    // edit of the list keeps the values of the options it did not touch.
    std::vector<folionix::forms::ChoiceOption> items;
    std::string item_draft;
    std::vector<std::string> field_names;
    std::optional<folionix::forms::RangeCheck> range;
    folionix::forms::Calculation calculation = folionix::forms::NoCalculation{};
    folionix::forms::FieldFormat format = folionix::forms::NoFormat{};
    std::vector<folionix::forms::FieldActionEntry> actions;
    ActionDraft action_draft;
    // Why the last "Add" failed, with the draft it was given.
    std::optional<ActionError> action_error;
    // The values as read at opening; absent when they could not be read.
    std::shared_ptr<const FieldPropsState> snapshot;
};

// What to duplicate a field onto, as the Duplicate Field dialog edits it.
struct DuplicateFieldRequest {
    std::string name;  // the field's full name
    std::uint64_t from = 1;
    std::uint64_t to = 1;
    bool all_pages = true;
};

// The application's records of the field dialogs: the open properties dialog, the shared
// properties of several fields, the duplicate request and each document's form-editing selection
// (by document id).
struct FieldDialogs {
    std::optional<FieldPropsState> dialog;
    std::optional<SharedFieldProps> shared;
    std::optional<DuplicateFieldRequest> duplicate;
    std::map<std::uint64_t, ui::forms::FieldSelection> selections;
};

}  // namespace folionix::ui::field_props
