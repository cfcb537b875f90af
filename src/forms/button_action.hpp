#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"

namespace folionix::forms {

// The activation action of a push button, from its action dictionary or from a one-line script
// that says exactly one of these things.
struct ResetFormAction {
    std::vector<std::string> fields;
    bool exclude = false;  // reset every field but these
    bool operator==(const ResetFormAction&) const = default;
};
struct NamedAction {
    std::string name;  // "Print", "NextPage", "PrevPage", "FirstPage", or the file's N
    bool operator==(const NamedAction&) const = default;
};
struct UriAction {
    std::string uri;
    bool operator==(const UriAction&) const = default;
};
struct GoToPageAction {
    std::uint64_t page = 0;  // 0-based, in page-tree order
    bool operator==(const GoToPageAction&) const = default;
};
struct ShowHideAction {
    std::vector<std::string> fields;
    bool hide = true;
    bool operator==(const ShowHideAction&) const = default;
};
enum class OcgOp : std::uint8_t { On, Off, Toggle };
struct SetOcgStateAction {
    std::vector<std::pair<OcgOp, cos::ObjectId>> changes;
    bool preserve_rb = true;
    bool operator==(const SetOcgStateAction&) const = default;
};
struct AlertAction {
    std::string message;
    bool operator==(const AlertAction&) const = default;
};
struct SubmitFormAction {
    std::string url;
    bool operator==(const SubmitFormAction&) const = default;
};
struct ImportIconAction {
    bool operator==(const ImportIconAction&) const = default;
};
// A script for the script host.
struct JavaScriptAction {
    std::string script;
    bool operator==(const JavaScriptAction&) const = default;
};

using ButtonAction = std::variant<ResetFormAction, NamedAction, UriAction, GoToPageAction,
                                  ShowHideAction, SetOcgStateAction, AlertAction, SubmitFormAction,
                                  ImportIconAction, JavaScriptAction>;

// Hide targets climb at most this many Parent links; SetOCGState reads this many elements.
inline constexpr std::size_t kMaxHideTargetDepth = 65;
inline constexpr std::size_t kMaxOcgStateElements = 1024;

// The action of a push button: the FXXfaImage marker, else the field's activation action, else
// the first widget's. None for damaged actions and types outside the list; Next is not followed.
std::optional<ButtonAction> read_button_action(const cos::Document& document,
                                               const cos::Dictionary& field,
                                               const std::vector<cos::ObjectId>& widgets);

// A copy of A, else of the U entry of AA.
std::optional<cos::Object> activation_action(const cos::Document& document,
                                             const cos::Dictionary& dict);

// The page index a GoTo action's explicit destination names; none for a named destination or a
// page that is not in this document.
std::optional<std::uint64_t> go_to_page_index(const cos::Document& document,
                                              const cos::Dictionary& action);

// Copies of an Array's elements; none for other kinds.
std::optional<cos::Array> array_elements(const cos::Object& resolved);

// An Integer, or a finite whole Real (saturating); none otherwise. References are followed.
std::optional<std::int64_t> object_integer(const cos::Document& document,
                                           const cos::Object& object);

// A String as a text string or a Name as its text form; references are followed.
std::optional<std::string> object_text(const cos::Document& document, const cos::Object& object);

// The web address or file of a SubmitForm F entry (a file specification's F).
std::optional<std::string> submit_target_url(const cos::Document& document,
                                             const cos::Object& resolved_f);

// The full name of the field a Hide target designates.
std::optional<std::string> target_field_name(const cos::Document& document,
                                             const cos::Object& target);

// Classifies a button script. Only a script that is exactly one recognised call (a trailing
// ";" allowed) becomes that action; anything else, such as a reset behind a question, stays
// JavaScript with the trimmed text so that its conditions are kept.
ButtonAction parse_button_script(std::string_view script);

}  // namespace folionix::forms
