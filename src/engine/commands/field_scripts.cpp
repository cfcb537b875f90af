/*
 * Turns parsed form fields into the snapshots a script sees, and what a script did to them back
 * into changes for the form. A run goes one way: snapshots are taken before it, the script engine
 * hands back changed snapshots, and comparing the two by field name gives a change list holding
 * only what differs. Alerts, console lines and requests take a separate path through `host_output`
 * into a report. `FieldScripts` does this for one field event at a time, keeps the report between
 * events and stops running scripts once one has timed out.
 */
#include "engine/commands/field_scripts.hpp"

#include <fmt/format.h>

#include "engine/document/info_text_entries.hpp"
#include "engine/document/xmp_authors.hpp"
#include "forms/document_scripts.hpp"
#include "js/run_script.hpp"

namespace folionix::engine::js {
namespace {

// Masks for the /F flags of a PDF annotation, whose bits are counted from 1: Hidden is bit 2,
// Print bit 3 and NoView bit 6.
constexpr std::uint32_t kAnnotHidden = 2;
constexpr std::uint32_t kAnnotPrint = 4;
constexpr std::uint32_t kAnnotNoView = 32;

host::FieldKind host_kind(forms::FieldKind kind) {
    switch (kind) {
        case forms::FieldKind::Text: return host::FieldKind::Text;
        case forms::FieldKind::CheckBox: return host::FieldKind::CheckBox;
        case forms::FieldKind::Radio: return host::FieldKind::RadioButton;
        case forms::FieldKind::PushButton: return host::FieldKind::Button;
        case forms::FieldKind::Combo: return host::FieldKind::ComboBox;
        case forms::FieldKind::List: return host::FieldKind::ListBox;
        case forms::FieldKind::Signature: return host::FieldKind::Signature;
    }
    return host::FieldKind::Text;
}

// Gives the Acrobat JavaScript `display` number: 0 visible, 1 hidden, 2 shown but not printed, 3
// printed but not shown. Only the first widget is read, so it speaks for a field with several. F =
// 4 gives 0, while a missing F has no Print bit and gives 2.
std::int32_t display_of(const forms::Field& field, const cos::Document& document) {
    if (field.widgets.empty()) return 0;
    const cos::SharedObject widget = document.get_object(field.widgets.front().id.number);
    const cos::Dictionary* dict = widget->as_dict();
    if (dict == nullptr && widget->as_stream()) dict = &widget->as_stream()->dict;
    const cos::Object* f = dict ? dict->get("F") : nullptr;
    // A whole real (4.0) is the flag word it writes; a fraction or a missing F is 0.
    const auto flags = static_cast<std::uint32_t>(f ? f->as_whole_number().value_or(0) : 0);
    // The order decides when several bits are set: F = 38 (2 + 4 + 32) is hidden, not no-view, and
    // F = 32 gives 3 although its Print bit is missing too.
    if (flags & kAnnotHidden) return 1;
    if (flags & kAnnotNoView) return 3;
    if (!(flags & kAnnotPrint)) return 2;
    return 0;
}

constexpr std::string_view event_name(forms::FieldEventKind kind) {
    switch (kind) {
        case forms::FieldEventKind::Keystroke: return "Keystroke";
        case forms::FieldEventKind::Validate: return "Validate";
        case forms::FieldEventKind::Calculate: return "Calculate";
        case forms::FieldEventKind::Format: return "Format";
    }
    return "Keystroke";
}

// A choice field's keystroke reads the chosen item as the change: its text in `change` and its
// export value in `changeEx`.
void choose_item(host::Event& event, const forms::Field& field) {
    if (field.kind != forms::FieldKind::Combo && field.kind != forms::FieldKind::List) return;
    for (const forms::ChoiceOption& option : field.options) {
        // The event's value is matched as an export value, and the first match wins. With an
        // option exporting "DE" and shown as "Germany", the value "DE" gives `change` "Germany"
        // and `changeEx` "DE".
        if (option.export_value == event.value) {
            event.change = option.shown();
            event.change_ex = option.export_value;
            return;
        }
    }
    // A value typed into an editable drop-down is its own text.
    event.change = event.value;
}

}  // namespace

host::RunLimits field_script_limits() { return host::RunLimits{}; }

host::FieldSnapshot field_snapshot(const forms::Field& field, const cos::Document& document) {
    host::FieldSnapshot snapshot;
    snapshot.max_len = field.max_len;
    snapshot.name = field.name;
    snapshot.values = field.value;
    snapshot.default_values = field.default_value;
    if (field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio) {
        for (const forms::Widget& widget : field.widgets) {
            // A button has no option list, so its widgets' on states serve as both export value
            // and label. A widget without one is skipped, so positions here need not match
            // positions in `field.widgets`.
            if (widget.on_state) snapshot.options.emplace_back(*widget.on_state, *widget.on_state);
        }
    } else {
        for (const forms::ChoiceOption& option : field.options) {
            snapshot.options.emplace_back(option.export_value, option.display);
        }
    }
    snapshot.display = display_of(field, document);
    snapshot.read_only = field.read_only();
    snapshot.required = field.required();
    snapshot.kind = host_kind(field.kind);
    return snapshot;
}

std::vector<host::FieldSnapshot> field_snapshots(const std::vector<forms::Field>& fields,
                                                 const cos::Document& document) {
    std::vector<host::FieldSnapshot> snapshots;
    snapshots.reserve(fields.size());
    for (const forms::Field& field : fields) snapshots.push_back(field_snapshot(field, document));
    return snapshots;
}

host::DocumentData describe_document(const cos::Document& document, std::string_view file_name,
                                     std::uint64_t page_count, std::uint64_t shown_page) {
    host::DocumentData data;
    data.file_name = std::string(file_name);
    data.info = document_info_entries(document);
    data.authors = xmp_authors(document);
    data.page_count = page_count;
    // Keeps the page index inside the document: page 7 of 3 pages becomes 2. Zero pages is handled
    // apart because `page_count - 1` would wrap round to a huge unsigned number.
    data.current_page = page_count == 0 ? 0 : std::min(shown_page, page_count - 1);
    for (forms::DocumentScript& script : forms::document_scripts(document)) {
        data.scripts.push_back(std::move(script.script));
    }
    return data;
}

// Takes snapshots off the front of `after` until one differs, so repeated calls on the same span
// walk through all of them and an empty result means the end. Changed values are moved out, which
// leaves those snapshots spent.
std::optional<FieldChange> next_changed_field(std::span<host::FieldSnapshot>& after,
                                              const std::vector<host::FieldSnapshot>& before) {
    while (!after.empty()) {
        host::FieldSnapshot& now = after.front();
        after = after.subspan(1);
        const auto old = std::find_if(before.begin(), before.end(), [&](const auto& field) {
            return field.name == now.name;
        });
        // A name that was not there before the run has nothing to be compared with and yields no
        // change.
        if (old == before.end()) continue;
        FieldChange change;
        change.name = now.name;
        if (now.values != old->values) change.values = std::move(now.values);
        // A separate flag is needed because 0 is a real display value (visible) and cannot stand
        // for "unchanged".
        if (now.display != old->display) {
            change.display_changed = true;
            change.display = static_cast<std::uint32_t>(now.display);
        }
        if (now.read_only != old->read_only) change.read_only = now.read_only;
        if (now.required != old->required) change.required = now.required;
        // A script that writes back the value a field already had ends up here with nothing set,
        // and the field is left out.
        if (change.values || change.display_changed || change.read_only || change.required)
            return change;
    }
    return std::nullopt;
}

// `after` is taken by value so that a caller can move its snapshots in, and their values then move
// on into the changes without a copy.
std::vector<FieldChange> field_changes(const std::vector<host::FieldSnapshot>& before,
                                       std::vector<host::FieldSnapshot> after) {
    std::vector<FieldChange> changes;
    std::span<host::FieldSnapshot> rest(after);
    while (std::optional<FieldChange> change = next_changed_field(rest, before))
        changes.push_back(std::move(*change));
    return changes;
}

std::vector<forms::FieldChange> form_changes(const std::vector<FieldChange>& changes) {
    // Packs an optional flag into one byte: 0 for false, 1 for true and 2 for left as it was.
    const auto bit = [](std::optional<bool> flag) -> std::uint8_t {
        return flag ? static_cast<std::uint8_t>(*flag) : 2;
    };
    std::vector<forms::FieldChange> out;
    out.reserve(changes.size());
    for (const FieldChange& change : changes) {
        out.push_back(forms::FieldChange{
            change.name, change.values,
            change.display_changed ? std::optional<std::uint32_t>(change.display) : std::nullopt,
            bit(change.read_only), bit(change.required)});
    }
    return out;
}

// Moves the texts out of `outcome`, so a caller must read the error, alerts and console it still
// needs before calling this.
HostOutput host_output(host::ScriptOutcome& outcome) {
    HostOutput output;
    output.alerts = std::move(outcome.alerts);
    output.console = std::move(outcome.console);
    for (host::Effect& effect : outcome.effects) {
        std::visit(
            [&](auto& request) {
                using R = std::decay_t<decltype(request)>;
                // `run_on_host` takes resets out beforehand and commits them itself; those from a
                // field event arrive here and are passed on as requests.
                if constexpr (std::is_same_v<R, host::Effect::ResetFields>) {
                    output.effects.push_back({ScriptEffect::ResetFields{std::move(request.names)}});
                } else if constexpr (std::is_same_v<R, host::Effect::Print>) {
                    output.effects.push_back({ScriptEffect::Print{}});
                } else if constexpr (std::is_same_v<R, host::Effect::GoToPage>) {
                    output.effects.push_back({ScriptEffect::GoToPage{request.page}});
                } else if constexpr (std::is_same_v<R, host::Effect::OpenUrl>) {
                    output.effects.push_back({ScriptEffect::OpenLink{std::move(request.url)}});
                } else if constexpr (std::is_same_v<R, host::Effect::SubmitForm>) {
                    output.effects.push_back({ScriptEffect::Submit{std::move(request.url)}});
                } else if constexpr (std::is_same_v<R, host::Effect::SetFocus>) {
                    output.effects.push_back({ScriptEffect::Focus{std::move(request.field)}});
                } else {
                    output.effects.push_back({ScriptEffect::Beep{}});
                }
            },
            effect.request);
    }
    output.failure = std::move(outcome.error);
    output.dropped = outcome.dropped;
    return output;
}

FieldScripts::FieldScripts(host::DocumentData document) : document_(std::move(document)) {}

// Runs one script against the fields as passed in and returns the resulting value, the changes to
// fields and whether the script accepted the value. A script that fails counts as accepting the
// value it was given and changes nothing.
forms::EventOutcome FieldScripts::run_event(forms::FieldEventKind kind, std::string_view script,
                                            const forms::Field& field, std::string_view value,
                                            const std::vector<forms::Field>& fields) {
    const forms::EventOutcome unchanged{std::string(value), {}, std::nullopt, true};
    // One script that ran too long turns the rest off for this command too.
    if (timed_out_ || described_ == nullptr) return unchanged;
    const std::vector<host::FieldSnapshot> before = field_snapshots(fields, *described_);
    host::Event event =
        host::Event::field(std::string(event_name(kind)), field.name, std::string(value));
    // Must follow the creation of the event, since the item is looked up by the value stored in
    // it.
    if (kind == forms::FieldEventKind::Keystroke) choose_item(event, field);
    host::ScriptOutcome outcome =
        host::run_script(script, event, document_, before, field_script_limits());
    timed_out_ = outcome.timed_out;
    // Read before `host_output` below moves the error and the alerts away.
    const bool failed = outcome.error.has_value();
    std::string new_value = outcome.value;
    const bool accepted = outcome.rc;
    std::optional<std::string> message;
    // Only a refusal carries a message, and with several alerts it is the last one.
    if (!accepted && !outcome.alerts.empty()) message = outcome.alerts.back();
    std::vector<host::FieldSnapshot> after = std::move(outcome.changed_fields);
    // Output is reported before the failure check, so a failed script's alerts and error still
    // reach the report. The `false` says that no button was pressed.
    append_host_output(writer_, ScriptEvent{field.name, event_name(kind), false},
                       host_output(outcome));
    if (failed) return unchanged;
    return forms::EventOutcome{std::move(new_value),
                               form_changes(field_changes(before, std::move(after))),
                               std::move(message), accepted};
}

// Hands over what was gathered so far and starts an empty report, so nothing is delivered twice.
// The timeout mark is not cleared: scripts stay off after a report is taken.
ScriptReport FieldScripts::take_report() {
    writer_.close();
    ScriptReport report = std::move(report_);
    // A moved-from report has no guaranteed content, so it is emptied explicitly.
    report_ = {};
    return report;
}

}  // namespace folionix::engine::js
