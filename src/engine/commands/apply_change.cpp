// Committing one edit operation as one undoable revision.
#include <openssl/rand.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/try.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/commands/command_permissions.hpp"
#include "engine/commands/field_scripts.hpp"
#include "engine/commands/script_report_append.hpp"
#include "engine/commands/xfa_script_run.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/exchange/xfa_form_data.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/form_session.hpp"

namespace folionix::engine {
namespace {

// Changing or removing the protection is the owner's right; a document opened with the open
// password alone keeps the protection it was given.
bool changes_security(const EditOp& op) {
    if (std::holds_alternative<EditOp::ProtectWithPassword>(op.data) ||
        std::holds_alternative<EditOp::RemoveSecurity>(op.data)) {
        return true;
    }
    if (const auto* batch = std::get_if<EditOp::Batch>(&op.data)) {
        for (const EditOp& inner : batch->operations) {
            if (changes_security(inner)) return true;
        }
    }
    return false;
}

bool renames_fields(const EditOp& op) {
    if (const auto* change = std::get_if<EditOp::ChangeFieldProperties>(&op.data)) return change->patch->name.has_value();
    if (const auto* batch = std::get_if<EditOp::Batch>(&op.data))
        return std::any_of(batch->operations.begin(), batch->operations.end(), renames_fields);
    return false;
}

bool opened_without_owner_rights(const cos::Document& document) {
    return document.read_handler && document.read_handler->user_only;
}

std::uint64_t fresh_id_seed() {
    std::uint64_t seed = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1) std::abort();
    return seed;
}

// A page import that renamed clashing form fields says so in its step's name.
ActionName step_name(const EditOp& op, const ChangeContext& context) {
    const auto* import = std::get_if<EditOp::InsertPagesFromFile>(&op.data);
    if (import && !context.renamed_fields.empty()) {
        return ActionName::with_value(context.renamed_fields.size() == 1
                                          ? "Insert pages from {name} — 1 field renamed"
                                          : "Insert pages from {name} — fields renamed",
                                      import->file_name);
    }
    return op.action_name();
}

// The passwords the next save is protected with once the operation is applied: the last
// security edit decides (a batch that applied did so whole).
void follow_security(const EditOp& op, PasswordPair& passwords) {
    if (const auto* protect = std::get_if<EditOp::ProtectWithPassword>(&op.data)) {
        const SecuritySettings& s = protect->settings;
        // A generated permissions password is known to nobody; the open password is then the
        // strongest one there is.
        passwords = PasswordPair{s.open_password,
                                 s.permissions_password ? s.permissions_password : s.open_password};
    } else if (std::holds_alternative<EditOp::RemoveSecurity>(op.data)) {
        passwords = PasswordPair{};
    } else if (const auto* batch = std::get_if<EditOp::Batch>(&op.data)) {
        for (const EditOp& inner : batch->operations) follow_security(inner, passwords);
    }
}

// Writes the data changes the operation queued into the working copy.
Result<void> flush_xfa_data(cos::Document& working, ChangeContext& context) {
    auto flushed = context.xfa_data.flush(working, context.xfa_datasets_id);
    if (!flushed) return std::unexpected(Error::wrapped(Error::Kind::Form, flushed.error().to_string()));
    if (flushed->datasets_id) context.xfa_datasets_id = flushed->datasets_id;
    for (std::string& note : flushed->notes) context.form_notes.push_back(std::move(note));
    return {};
}

}  // namespace

Result<void> Engine::apply_change(std::uint64_t id, const EditOp& op) {
    const OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    // Refused before its form data is taken out of the record below.
    if (auto held = doc->held()) return std::unexpected(*held);
    if (changes_security(op) && opened_without_owner_rights(*doc->document)) {
        return std::unexpected(Error::not_permitted("changing the security settings"));
    }
    FOLIONIX_TRY_VOID(check_edit_permitted(*doc, op));
    ChangeContext context;
    context.clock = std::make_shared<const Clock>(clock);
    context.change_date = clock.signing_time();
    context.date_parts = clock.now_parts();
    context.id_seed = fresh_id_seed();
    context.page_ids = doc->page_ids();
    context.xfa_datasets_id = doc->xfa_datasets_id;
    // Every command ends with its data changes written, so the queue starts empty and only the
    // tree read earlier travels with it.
    context.xfa_data = std::move(find(id)->xfa_data);
    context.script_budget.stopped = doc->scripts_timed_out;
    context.document_title = doc->title.value_or("");
    context.shown_page = doc->shown_page;
    context.progress = edit_progress;
    std::optional<js::FieldScripts> scripts;
    if (scripts_may_run(*doc)) {
        scripts.emplace(js::describe_document(*doc->document, doc->name, doc->page_count(),
                                              doc->shown_page));
        context.field_scripts = &*scripts;
        context.form_session = doc->form_session;
    }
    const Result<void> committed = commit_named(id, [&](cos::Document& working) -> Result<StepRecord> {
        if (scripts) scripts->describe_against(working);
        FOLIONIX_TRY_VOID(op.apply(working, context));
        FOLIONIX_TRY_VOID(flush_xfa_data(working, context));
        return StepRecord{step_name(op, context), op.change_class()};
    });
    OpenDocument* changed = find(id);
    // A failed command leaves nothing queued: the tree is read again from the document.
    changed->xfa_data = committed ? std::move(context.xfa_data) : XfaDataQueue{};
    changed->xfa_data.document_changed();
    // What scripts said is kept also when the change failed: it may say why.
    if (scripts) {
        js::append(changed->script_report, scripts->take_report());
        if (scripts->timed_out()) changed->scripts_timed_out = true;
    }
    js::append(changed->script_report, std::move(context.xfa_report));
    if (context.script_budget.stopped) changed->scripts_timed_out = true;
    FOLIONIX_TRY_VOID(committed);
    // A script run that laid the form out again made a new session; the commit dropped the old
    // one if the form is no longer laid out.
    if (changed->form_session && context.form_session) changed->form_session = context.form_session;
    if (changed->form_session && (renames_fields(op) || !context.renamed_fields.empty()))
        changed->form_session = with_fields_of(*changed->form_session, *changed->document);
    changed->xfa_datasets_id = context.xfa_datasets_id;
    for (std::string& note : context.notes) changed->conversion_notes.push_back(std::move(note));
    if (changes_security(op)) follow_security(op, changed->save_passwords);
    changed->share_renderer_password();
    return {};
}

void Engine::run_open_scripts(OpenDocument& doc) {
    if (!doc.document || !exchange::has_xfa(*doc.document) || !scripts_may_run(doc)) return;
    ChangeContext context;
    context.clock = std::make_shared<const Clock>(clock);
    context.change_date = clock.signing_time();
    context.date_parts = clock.now_parts();
    context.id_seed = fresh_id_seed();
    context.xfa_datasets_id = doc.xfa_datasets_id;
    context.xfa_data = std::move(doc.xfa_data);
    context.form_session = doc.form_session;
    context.document_title = doc.title.value_or("");
    context.shown_page = doc.shown_page;
    js::FieldScripts scripts(
        js::describe_document(*doc.document, doc.name, doc.page_count(), doc.shown_page));
    context.field_scripts = &scripts;
    // On a copy: scripts that fail half-way leave the document as it was opened.
    cos::Document working = doc.document->clone();
    scripts.describe_against(working);
    const auto ran = js::run_open_events(working, context);
    const bool kept = ran && flush_xfa_data(working, context);
    const bool changed = kept && (ran->values > 0 || ran->instances > 0 || ran->properties > 0);
    doc.xfa_data = kept ? std::move(context.xfa_data) : XfaDataQueue{};
    doc.xfa_data.document_changed();
    if (changed) {
        doc.document = std::move(working);
        doc.xfa_datasets_id = context.xfa_datasets_id;
        if (doc.form_session) doc.form_session = context.form_session;
        doc.refresh_derived();
        // The file lacks what the scripts changed, so its bytes are not this state's.
        doc.saved_state = 0;
        doc.opening_script_changes = ScriptChanges{ran->values, ran->instances, ran->properties};
    }
    js::append(doc.script_report, scripts.take_report());
    js::append(doc.script_report, std::move(context.xfa_report));
    if (!ran) doc.script_report.errors.push_back(ran.error().to_string());
    if (scripts.timed_out() || context.script_budget.stopped) doc.scripts_timed_out = true;
}

bool Engine::scripts_may_run(const OpenDocument& document) const {
    return !javascript_off && !document.scripts_off && !document.scripts_timed_out;
}

void Engine::note_shown_page(std::uint64_t id, std::uint64_t page,
                              std::span<const std::uint64_t> in_view) {
    OpenDocument* doc = find(id);
    if (!doc) return;
    doc->shown_page = page;
    // Nearest the shown page first, the page above before the one below at the same distance.
    const auto distance = [page](std::uint64_t p) { return p > page ? p - page : page - p; };
    std::vector<std::uint64_t>& view = doc->pages_in_view;
    view.assign(in_view.begin(), in_view.end());
    view.push_back(page);
    std::ranges::sort(view, [&](std::uint64_t a, std::uint64_t b) {
        return distance(a) != distance(b) ? distance(a) < distance(b) : a < b;
    });
    view.erase(std::unique(view.begin(), view.end()), view.end());
}

js::ScriptReport Engine::take_script_report(std::uint64_t id) {
    OpenDocument* doc = find(id);
    if (!doc) return {};
    return std::exchange(doc->script_report, {});
}

}  // namespace folionix::engine
