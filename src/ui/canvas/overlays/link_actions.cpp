/*
 * Turns a clicked link or push button into plain data: status sentences ready to show, or a
 * ButtonOutcome holding a request, an edit or a status for the page view to carry out. Nothing
 * here prints, navigates, opens an address or changes the document. Most sentences go through one
 * helper that translates and fills them, and the reset and hide actions share one field filter.
 * The functions keep no state between calls, so they may be called in any order.
 */
#include "ui/canvas/overlays/link_actions.hpp"

#include "forms/field_list.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::canvas {

namespace {

// The English sentence is itself the lookup key, so it is translated before the placeholders are
// filled; filling first would produce a key that differs with each name or address.
std::string filled(std::string_view english, std::initializer_list<i18n::Placeholder> pairs) {
    return i18n::fill_placeholders(i18n::tr(english), pairs);
}

}  // namespace

std::string uri_refusal_status(const engine::LinkUriError& error, dialogs::LinkSource who) {
    using Kind = engine::LinkUriError::Kind;
    const std::string who_text(i18n::tr(dialogs::source_text(who)));
    const std::string reason = error.to_string();
    // These two kinds get the short sentence; every other kind also gets the one naming the web
    // and email schemes that do open.
    if (error.kind() == Kind::MailtoAttachment || error.kind() == Kind::EncodedText) {
        return filled("{who} in this document tried to open an address Quib Pro won't open: {e}.",
                      {{"who", who_text}, {"e", reason}});
    }
    return filled(
        "{who} in this document tried to open an address Quib Pro won't open: {e}. Only web (http, "
        "https) and email (mailto) links open from documents.",
        {{"who", who_text}, {"e", reason}});
}

// Uses the same English sentence as the short refusal above, so one translation serves both. The
// reason is translated here, whereas the other function inserts the error's own text as it comes.
std::string space_refusal_status(dialogs::LinkSource who) {
    return filled("{who} in this document tried to open an address Quib Pro won't open: {e}.",
                  {{"who", std::string(i18n::tr(dialogs::source_text(who)))},
                   {"e", std::string(i18n::tr("the web address holds a space"))}});
}

std::vector<std::string> fields_matching(const std::vector<std::string>& fields,
                                         const std::vector<std::string>& listed, bool exclude) {
    std::vector<std::string> out;
    for (const std::string& field : fields) {
        // The comparison acts as an exclusive or. With fields "a", "a.b", "ab" and the list "a",
        // exclude false keeps "a" and "a.b", and exclude true keeps only "ab". Order and
        // duplicates of the input stay.
        if (folionix::forms::name_in_field_list(field, listed) != exclude) out.push_back(field);
    }
    return out;
}

// Exactly one branch runs, chosen by the type the action holds. An action that no branch takes
// returns the default outcome: no request, no edit, no status.
ButtonOutcome button_outcome(std::string_view button, const folionix::forms::ButtonAction& action,
                             const std::vector<std::string>& fields, std::uint64_t last_page) {
    using Request = ButtonOutcome::Request;
    ButtonOutcome out;
    const std::string name(button);
    if (const auto* reset = std::get_if<folionix::forms::ResetFormAction>(&action)) {
        // Set before the fields are worked out, so the editor is asked to close even when the
        // reset turns out to reach no field.
        out.close_field_editor = true;
        // A reset without a list clears every field, and its exclude flag is not looked at.
        if (reset->fields.empty()) {
            out.edit = engine::EditOp{engine::EditOp::ClearForm{std::nullopt}};
        } else {
            // With fields "a" and "a.b", the list "a" and exclude set, nothing is left and no edit
            // is made.
            std::vector<std::string> target = fields_matching(fields, reset->fields, reset->exclude);
            // An empty collection must not reach the reset as "no list", which means every field.
            if (!target.empty()) {
                out.edit = engine::EditOp{engine::EditOp::ClearForm{std::move(target)}};
            }
        }
    } else if (const auto* named = std::get_if<folionix::forms::NamedAction>(&action)) {
        const std::string_view n = named->name;
        // Names are compared exactly, case included. Pages count from 0, so the first page is 0
        // and last_page is used as it stands.
        if (n == "Print") out.request = Request::Print;
        else if (n == "SaveAs") out.request = Request::SaveAs;
        else if (n == "NextPage") out.request = Request::NextPage;
        else if (n == "PrevPage") out.request = Request::PreviousPage;
        else if (n == "FirstPage") out.request = Request::GoToPage, out.page = 0;
        else if (n == "LastPage") out.request = Request::GoToPage, out.page = last_page;
        else {
            out.status = filled("{name}: the {other} action isn't supported yet",
                                {{"name", name}, {"other", named->name}});
        }
    } else if (const auto* uri = std::get_if<folionix::forms::UriAction>(&action)) {
        out.request = Request::OpenAddress;
        out.text = uri->uri;
    } else if (const auto* go = std::get_if<folionix::forms::GoToPageAction>(&action)) {
        out.request = Request::GoToPage;
        // A target past the end goes to the last page: page 9 with last_page 4 gives 4.
        out.page = std::min(go->page, last_page);
    } else if (const auto* hide = std::get_if<folionix::forms::ShowHideAction>(&action)) {
        // Unlike a reset, an empty list here reaches no field and so makes no edit.
        const std::vector<std::string> target = fields_matching(fields, hide->fields, false);
        if (!target.empty()) {
            engine::EditOp::RunJavaScript effects;
            for (const std::string& field : target) {
                engine::js::FieldChange change;
                change.name = field;
                change.display_changed = true;
                change.display = hide->hide ? 1 : 0;
                effects.changes.push_back(std::move(change));
            }
            engine::EditOp::Batch batch;
            batch.name = hide->hide ? "Hide a field" : "Show a field";
            batch.operations.push_back(engine::EditOp{std::move(effects)});
            out.edit = engine::EditOp{std::move(batch)};
        }
    } else if (std::holds_alternative<folionix::forms::SetOcgStateAction>(action)) {
        // The outcome has no place for layer states, so whoever carries out this request must read
        // them from the action itself.
        out.request = Request::SetLayers;
    } else if (const auto* alert = std::get_if<folionix::forms::AlertAction>(&action)) {
        out.status = alert->message;  // the document's own words, shown as they are
    } else if (const auto* submit = std::get_if<folionix::forms::SubmitFormAction>(&action)) {
        out.status = filled(
            "{name} submits the form to {url}; Quib Pro doesn't send form data. Save the document "
            "to keep your entries.",
            {{"name", name}, {"url", submit->url}});
    } else if (std::holds_alternative<folionix::forms::ImportIconAction>(action)) {
        out.request = Request::PickIcon;
    } else if (const auto* script = std::get_if<folionix::forms::JavaScriptAction>(&action)) {
        out.request = Request::RunScript;
        out.text = script->script;
    }
    return out;
}

std::string field_notice_status(FieldNotice notice, std::string_view field) {
    switch (notice) {
    case FieldNotice::FillingNotAllowed:
        return std::string(
            i18n::tr("The document's security settings don't allow filling in form fields"));
    case FieldNotice::ReadOnly: return filled("{name} is read-only", {{"name", std::string(field)}});
    case FieldNotice::NoAction: return filled("{name} has no action", {{"name", std::string(field)}});
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return {};
}

std::string unsupported_link_status(std::string_view action_type) {
    return filled("This PDF uses the unsupported {s} action.", {{"s", std::string(action_type)}});
}

}  // namespace folionix::ui::canvas
