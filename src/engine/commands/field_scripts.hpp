#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/commands/script_report.hpp"
#include "forms/field.hpp"
#include "forms/script_hook.hpp"
#include "js/script_records.hpp"

namespace folionix::engine::js {

namespace host = ::folionix::js;

// Both ways into the host give it these limits.
host::RunLimits field_script_limits();

// What the host keeps of a field: value lists, items, flags and the display state of its first
// widget.
host::FieldSnapshot field_snapshot(const forms::Field& field, const cos::Document& document);
std::vector<host::FieldSnapshot> field_snapshots(const std::vector<forms::Field>& fields,
                                                 const cos::Document& document);

// What a script may read of the document: its name, information entries, page count, the page
// the window shows (0-based) and document-level scripts in the order they run.
host::DocumentData describe_document(const cos::Document& document, std::string_view file_name,
                                     std::uint64_t page_count, std::uint64_t shown_page);

// The next field of `after` whose value list, display or flags differ from the first field of
// its name before the script, with only what differs; `after` is left past it, and its new
// values are moved out. A field that did not exist before is passed over; none at the end.
std::optional<FieldChange> next_changed_field(std::span<host::FieldSnapshot>& after,
                                              const std::vector<host::FieldSnapshot>& before);

// Every change of `after` in the order the host hands the fields back; a field the host did not
// hand back, or one it names that did not exist before, is no change.
std::vector<FieldChange> field_changes(const std::vector<host::FieldSnapshot>& before,
                                       std::vector<host::FieldSnapshot> after);
std::vector<forms::FieldChange> form_changes(const std::vector<FieldChange>& changes);

// The host's output as the report takes it.
HostOutput host_output(host::ScriptOutcome& outcome);

// Runs the keystroke, validate, calculate and format scripts of fields on the script host while
// a command sets values, collecting what they showed in one report.
class FieldScripts final : public forms::FieldScriptRunner {
  public:
    explicit FieldScripts(host::DocumentData document);
    FieldScripts(const FieldScripts&) = delete;
    FieldScripts& operator=(const FieldScripts&) = delete;

    forms::EventOutcome run_event(forms::FieldEventKind kind, std::string_view script,
                                  const forms::Field& field, std::string_view value,
                                  const std::vector<forms::Field>& fields) override;

    // The fields are described against this document (the command's working copy).
    void describe_against(const cos::Document& document) { described_ = &document; }
    // The report, with the note on output left out past the caps.
    ScriptReport take_report();
    bool timed_out() const { return timed_out_; }

  private:
    host::DocumentData document_;
    const cos::Document* described_ = nullptr;
    ScriptReport report_;
    XfaReportWriter writer_{report_};
    bool timed_out_ = false;
};

}  // namespace folionix::engine::js
