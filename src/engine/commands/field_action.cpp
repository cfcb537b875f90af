#include "engine/commands/field_action.hpp"

#include "engine/commands/field_scripts.hpp"
#include "engine/document/form_script_query.hpp"
#include "engine/session/engine.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"
#include "js/run_script.hpp"

namespace folionix::engine::js {
namespace {

// The document's field names that a reset of these names reaches: each name itself and the
// fields below it.
std::vector<std::string> reset_targets(const std::vector<std::string>& requested,
                                       const std::vector<forms::Field>& fields) {
    std::vector<std::string> names;
    for (const forms::Field& field : fields) {
        if (forms::name_in_field_list(field.name, requested))
            names.push_back(field.name);
    }
    return names;
}

// The SOM expression of the laid-out XFA object the field shows, when the form has a click
// script for it: the form's own script then answers the press, not the AcroForm action, which
// a designer's tool often leaves behind as a stub.
std::optional<std::string> xfa_click_object(const OpenDocument& doc, std::string_view field) {
    if (!doc.form_session || !doc.document) return std::nullopt;
    for (const auto& [som, name] : doc.form_session->som_fields) {
        if (name == field)
            return has_form_script(*doc.document, som, "click") ? std::optional(som) : std::nullopt;
    }
    return std::nullopt;
}

// Runs the click script as the edit of the form's scripts; what it reported is handed back.
Result<ActionRun> run_xfa_click(Engine& engine, std::uint64_t document_id, std::string som,
                                Commit commit) {
    ActionRun run;
    EditOp click{EditOp::RunFormScript{std::move(som), "click"}};
    if (commit == Commit::ByCaller) {
        // The caller's commit leaves the report with the document, where the frame takes it.
        run.to_commit = std::move(click);
        return run;
    }
    if (auto committed = engine.apply_change(document_id, click); !committed)
        return std::unexpected(committed.error());
    run.report = engine.take_script_report(document_id);
    if (!run.report.errors.empty()) run.script_error = run.report.errors.front();
    return run;
}

// Whose script runs: the document's own, or one the user typed into the console.
enum class ScriptOwner { Document, User };

Result<ActionRun> run_on_host(Engine& engine, std::uint64_t document_id, std::string_view script,
                              std::optional<std::string_view> target, std::string_view event_name,
                              std::string_view event_type, ScriptOwner owner, Commit commit);

}  // namespace

Result<ActionRun> run_field_action(Engine& engine, std::uint64_t document_id,
                                   std::string_view script,
                                   std::optional<std::string_view> target, Commit commit) {
    if (target && !engine.javascript_off) {
        const OpenDocument* doc = engine.find(document_id);
        if (doc && engine.scripts_may_run(*doc)) {
            if (auto som = xfa_click_object(*doc, *target))
                return run_xfa_click(engine, document_id, std::move(*som), commit);
        }
    }
    return run_action_script(engine, document_id, script, target,
                             target ? std::string_view("Mouse Up") : std::string_view("Console"),
                             target ? std::string_view("Field") : std::string_view("Doc"), commit);
}

Result<ActionRun> run_console_script(Engine& engine, std::uint64_t document_id,
                                     std::string_view script) {
    return run_on_host(engine, document_id, script, std::nullopt, "Console", "Doc",
                       ScriptOwner::User, Commit::Here);
}

Result<ActionRun> run_action_script(Engine& engine, std::uint64_t document_id,
                                    std::string_view script,
                                    std::optional<std::string_view> target,
                                    std::string_view event_name, std::string_view event_type,
                                    Commit commit) {
    return run_on_host(engine, document_id, script, target, event_name, event_type,
                       ScriptOwner::Document, commit);
}

namespace {

Result<ActionRun> run_on_host(Engine& engine, std::uint64_t document_id, std::string_view script,
                              std::optional<std::string_view> target, std::string_view event_name,
                              std::string_view event_type, ScriptOwner owner, Commit commit) {
    if (engine.javascript_off) {
        return std::unexpected(Error::message("JavaScript is turned off (Preferences ▸ JavaScript)"));
    }
    const OpenDocument* doc = engine.find(document_id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    // The user's own script is the user's to run, whatever the form's scripts did; and the
    // user stopping it, or its running long, says nothing against the form's scripts.
    if (owner == ScriptOwner::Document && !engine.scripts_may_run(*doc)) {
        return std::unexpected(Error::message(
            "This form's scripts are turned off because one ran too long. Reopen the document "
            "to run them again."));
    }
    // The script reads a copy, so that what it sees stays apart from what the commit changes.
    const cos::Document reading = doc->document->clone();
    const std::vector<forms::Field> fields = forms::fields(reading).fields;
    const std::vector<host::FieldSnapshot> before = field_snapshots(fields, reading);
    const host::DocumentData described =
        describe_document(reading, doc->name, doc->page_count(), doc->shown_page);
    host::Event event = target ? host::Event::field(std::string(event_name), std::string(*target), "")
                               : host::Event::console();
    if (!target) {
        event.name = std::string(event_name);
        event.type = std::string(event_type);
    }
    host::ScriptOutcome outcome =
        host::run_script(script, event, described, before, field_script_limits());
    if (outcome.timed_out && owner == ScriptOwner::Document) {
        if (OpenDocument* timed = engine.find(document_id)) timed->scripts_timed_out = true;
    }

    ActionRun run;
    run.script_error = outcome.error;
    run.value = outcome.completion;
    run.rc = outcome.rc;
    // The values the run kept are moved on, never copied: a run stopped by its memory bound
    // hands over as much as its bound allowed, and a copy would double it.
    std::vector<FieldChange> changes = field_changes(before, std::move(outcome.changed_fields));
    std::vector<EditOp> operations;
    if (!changes.empty()) operations.push_back(EditOp::RunJavaScript{std::move(changes)});
    std::vector<host::Effect> kept;
    for (host::Effect& effect : outcome.effects) {
        if (auto* reset = std::get_if<host::Effect::ResetFields>(&effect.request)) {
            std::optional<std::vector<std::string>> names;
            if (!reset->names.empty()) names = reset_targets(reset->names, fields);
            operations.push_back(EditOp::ClearForm{std::move(names)});
        } else {
            kept.push_back(std::move(effect));
        }
    }
    outcome.effects = std::move(kept);
    outcome.error.reset();
    const bool on_button = [&] {
        // Only a click lets a script print, save or open an address; a page change does not.
        if (!target || event_name != "Mouse Up") return false;
        for (const forms::Field& field : fields) {
            if (field.name == *target) return field.kind == forms::FieldKind::PushButton;
        }
        return false;
    }();
    XfaReportWriter writer(run.report);
    append_host_output(writer,
                       ScriptEvent{target.value_or(std::string_view("document")), event_name,
                                   on_button, owner == ScriptOwner::User},
                       host_output(outcome));
    writer.close();
    if (!operations.empty() && commit == Commit::ByCaller) {
        run.to_commit = EditOp::Batch{"Run JavaScript", std::move(operations)};
    } else if (!operations.empty()) {
        if (auto committed =
                engine.apply_change(document_id, EditOp::Batch{"Run JavaScript", std::move(operations)});
            !committed) {
            return std::unexpected(committed.error());
        }
    }
    return run;
}

}  // namespace

std::optional<std::string> document_action_script(const cos::Document& document,
                                                  std::string_view trigger) {
    const cos::Object* root = document.trailer.get("Root");
    const std::optional<cos::Dictionary> catalog =
        root ? document.resolve_dict(*root) : std::nullopt;
    const cos::Object* aa = catalog ? catalog->get("AA") : nullptr;
    const std::optional<cos::Dictionary> actions = aa ? document.resolve_dict(*aa) : std::nullopt;
    const cos::Object* action = actions ? actions->get(trigger) : nullptr;
    if (!action) return std::nullopt;
    return forms::action_script(document, *action);
}

}  // namespace folionix::engine::js
