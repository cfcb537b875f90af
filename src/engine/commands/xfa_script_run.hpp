#pragma once

// XFA form scripts run for one command: the form's scripting tree built on first need, each
// scripted event run in FormCalc against it, and what the scripts changed carried into the
// XFA data and the AcroForm fields that show it.

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/commands/script_report.hpp"
#include "engine/error.hpp"
#include "forms/field.hpp"
#include "js/xfa/run_formcalc.hpp"
#include "js/xfa/session.hpp"
#include "xfa/form_tree.hpp"

namespace folionix::engine::js {

namespace xfa_host = ::folionix::js::xfa;

// Bounds of one command's script runs.
inline constexpr std::uint64_t kMaxScriptRuns = 2000;
// Layouts the scripts of one command may ask for; past it the form is laid out once at the end.
inline constexpr std::uint64_t kMaxRelayouts = 50;

// The container's data path, its SOM expression, the group name and the occurrence index of
// an instance's expression; none when it has no data path.
struct InstanceSom {
    std::vector<xfa::SomSegment> container_path;
    std::string container_som;
    std::string name;
    std::uint64_t index = 0;
};
std::optional<InstanceSom> split_instance_som(const xfa::Subform& root, std::string_view som);

// The text without its bracketed parts ("a[0].b[2]" gives "a.b").
std::string strip_som_indexes(std::string_view text);

class XfaScriptRun {
  public:
    XfaScriptRun(cos::Document& document, const xfa::Template& form, ChangeContext& context,
                 ScriptReport& report, std::uint64_t budget_ms);

    // Copies of the events of the object with this SOM expression and activity, in form order.
    std::vector<xfa::ScriptedEvent> events_for(std::string_view som, std::string_view activity);

    // Runs one event; none when a limit skipped it, an error text when applying its changes
    // failed.
    std::expected<std::optional<xfa_host::Answer>, std::string> run_form_scripts(
        const xfa::ScriptedEvent& event, std::string_view change_text);
    // Runs every calculate script once, in form order; a script's value becomes its object's
    // value unless the script set that value itself.
    std::expected<void, std::string> run_pending_events();
    // Writes what is pending and adds the notes on limits; the values written, instance
    // operations and presence or access changes.
    struct Totals {
        std::uint64_t values = 0;
        std::uint64_t instances = 0;
        std::uint64_t properties = 0;
    };
    std::expected<Totals, std::string> note_script_limit();

    // Gives the object with this SOM expression a new value in the data and in its fields.
    void set_value(std::string_view som, std::string_view value);
    // The SOM expression of the object a field shows; none for a field the form does not know.
    std::optional<std::string> som_of_field(std::string_view name);
    // A field's values as its scripts' change text: the lines of a multiple choice joined.
    std::string field_text(std::string_view name);
    const std::vector<xfa::ScriptedEvent>& all_events() { return model().events; }

    void restart_budget(std::uint64_t budget_ms);

    // A validate script that answered false shows its message, or the plain one naming the
    // field; the value stays as entered, as the form's own warning does not undo typing.
    void show_failed_validation(const xfa::ScriptedEvent& event, std::string_view field_name);

  private:
    struct FieldState {
        std::vector<std::string> values;
        std::string on_state;
        bool multi_select = false;
        forms::FieldKind kind = forms::FieldKind::Text;
    };

    const xfa::FormTree& model();
    void build_field_maps();
    std::expected<void, std::string> apply_change(const xfa_host::Effect& change,
                                                  const xfa::ScriptedEvent& event,
                                                  std::map<std::pair<std::string, std::string>, std::uint64_t>& counts);
    std::expected<void, std::string> reset_data(const std::vector<std::string>& names);
    std::expected<void, std::string> flush();
    // After a response that asked for it: a new layout, or past the limit one owed at the close.
    void relayout();
    void lay_out_again();
    std::uint64_t container_count(const std::string& container_som, const std::string& name);

    cos::Document& document_;
    const xfa::Template& form_;
    ChangeContext& context_;
    XfaReportWriter writer_;
    std::optional<xfa::FormTree> model_;
    bool cut_note_shown_ = false;
    std::uint64_t budget_ms_;
    std::chrono::steady_clock::time_point started_;
    std::uint64_t runs_ = 0;
    std::uint64_t skipped_ = 0;
    xfa::Overrides overrides_;
    bool relayout_asked_ = false;  // by the response being applied
    std::uint64_t relayouts_ = 0;
    bool relayout_owed_ = false;
    bool static_layout_refused_ = false;  // the refusal for a static form is said once
    std::map<std::string, std::vector<std::string>> pending_values_;
    // SOM expression (or full name) of each field to its name, and data path to the fields
    // bound there.
    std::optional<std::map<std::string, std::string>> som_fields_;
    std::map<std::string, std::vector<std::string>> path_fields_;
    std::optional<std::map<std::string, FieldState>> field_states_;
    Totals totals_;
    xfa_host::Session session_;
};

// The template of the context's form session, else the one the document's packets hold.
Result<std::shared_ptr<const xfa::Template>> form_template(const cos::Document& document,
                                                          const ChangeContext& context);

// After a field is filled: the change, exit and validate scripts of the object it shows, with
// its new value (a validate script answering false shows its message), then the calculations. A form without scripts (or a template that cannot be
// read) is left as it is.
Result<void> run_fill_events(cos::Document& document, std::string_view field_name, ChangeContext& context);

// Once a form is open: its initialize and docReady scripts in form order, then the
// calculations; the totals of what they changed.
Result<XfaScriptRun::Totals> run_open_events(cos::Document& document, ChangeContext& context);

// The edit kind that runs one object's scripts of one activity, then the calculations.
Result<void> run_form_event(cos::Document& document, const xfa::Template& form, std::string_view som,
                            std::string_view activity, ChangeContext& context);

}  // namespace folionix::engine::js
