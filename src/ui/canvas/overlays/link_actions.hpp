#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/links/link_uri_error.hpp"
#include "forms/button_action.hpp"
#include "ui/dialogs/prompt_rules.hpp"

// What a clicked link or push button asks of the page view, decided without the window: the
// refusal of an address, the fields a reset or hide reaches, and the effect of each button
// action.
namespace folionix::ui::canvas {

// The status line for an address the link check refused, translated and filled; `who` names
// what in the document asked.
std::string uri_refusal_status(const engine::LinkUriError& error, dialogs::LinkSource who);
// The status line for a web address that holds a space: no browser can be handed it whole, so
// it is refused before the user is asked.
std::string space_refusal_status(dialogs::LinkSource who);

// A field matches a listed name when its full name is that name or a descendant of it ("a"
// reaches "a.b", not "ab"). The full names of `fields` (document order) that match the list, or,
// with `exclude`, that match none of it.
std::vector<std::string> fields_matching(const std::vector<std::string>& fields,
                                         const std::vector<std::string>& listed, bool exclude);

// What a push button's action does; at most one request besides the status and the edit.
struct ButtonOutcome {
    enum class Request : std::uint8_t {
        None,
        Print,
        SaveAs,
        NextPage,
        PreviousPage,
        GoToPage,  // `page`
        OpenAddress,  // `text`: through the link check and its prompt
        SetLayers,
        PickIcon,
        RunScript,  // `text`: the script
    };
    Request request = Request::None;
    std::uint64_t page = 0;
    std::string text;
    std::optional<engine::EditOp> edit;
    bool close_field_editor = false;
    std::optional<std::string> status;  // final wording
};

// `fields` are the document's full field names in field-list order (empty when the document is
// gone); `last_page` the last page of the document and of the tab, whichever is smaller.
ButtonOutcome button_outcome(std::string_view button, const folionix::forms::ButtonAction& action,
                             const std::vector<std::string>& fields, std::uint64_t last_page);

// The status of a field that can't be filled in by a click; kinds in order: filling not
// allowed, read-only, no action.
enum class FieldNotice : std::uint8_t { FillingNotAllowed, ReadOnly, NoAction };
std::string field_notice_status(FieldNotice notice, std::string_view field);

// The status of a link whose action isn't carried out.
std::string unsupported_link_status(std::string_view action_type);

}  // namespace folionix::ui::canvas
