#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// The widget events whose actions the field-properties dialog edits, in list order.
enum class ActionTrigger : std::uint8_t { MouseUp, MouseDown, MouseEnter, MouseExit, Focus, Blur };

struct JavaScriptFieldAction {
    std::string script;
    bool operator==(const JavaScriptFieldAction&) const = default;
};
struct UriFieldAction {
    std::string uri;
    bool operator==(const UriFieldAction&) const = default;
};
struct ResetFormFieldAction {
    std::vector<std::string> fields;
    bool operator==(const ResetFormFieldAction&) const = default;
};
struct NamedFieldAction {
    std::string name;
    bool operator==(const NamedFieldAction&) const = default;
};
struct GoToPageFieldAction {
    std::uint64_t page = 0;
    bool operator==(const GoToPageFieldAction&) const = default;
};
struct ShowHideFieldAction {
    std::vector<std::string> fields;
    bool hide = true;
    bool operator==(const ShowHideFieldAction&) const = default;
};
struct SubmitFormFieldAction {
    std::string url;
    bool operator==(const SubmitFormFieldAction&) const = default;
};
// An action the list can't edit (its type name); the writer leaves such an action as it is.
struct OtherFieldAction {
    std::string type;
    bool operator==(const OtherFieldAction&) const = default;
};

struct FieldAction {
    std::variant<JavaScriptFieldAction, UriFieldAction, ResetFormFieldAction, NamedFieldAction,
                 GoToPageFieldAction, ShowHideFieldAction, SubmitFormFieldAction, OtherFieldAction>
        action;

    bool operator==(const FieldAction&) const = default;

    // The line the properties dialog lists for the action.
    std::string describe() const;
};

struct FieldActionEntry {
    ActionTrigger trigger = ActionTrigger::MouseUp;
    FieldAction action;
    bool operator==(const FieldActionEntry&) const = default;
};

// The editable actions of the field's first widget, at most one per trigger, in trigger order.
Result<std::vector<FieldActionEntry>> field_actions(const cos::Document& document,
                                                    std::string_view full_name);

// Writes the list into every widget of the field: a trigger without an entry loses its action.
// A trigger whose entry reads the same as the widget's present action keeps that action object
// untouched, so what the list can't show (reset flags, submitted fields, a view's zoom, hide
// targets given by reference) survives an edit of other triggers.
Result<void> set_field_actions(cos::Document& document, std::string_view full_name,
                               const std::vector<FieldActionEntry>& actions);

// Stores << /S /JavaScript /JS (script) >> as an object of its own and returns a reference.
cos::Object new_javascript_action(cos::Document& document, std::string_view script);

}  // namespace folionix::forms
