/*
 * Runs a form's event scripts one at a time against a cached form tree and turns each script's
 * answer into data changes, field values, layout requests and report lines. New values gather in
 * two queues, the data edits held in the context and the field values held in the run, and reach
 * the document when flush runs. The tree and the field maps are caches: a step that changes data,
 * structure or layout drops or refreshes them, and the next use builds them again. The three
 * functions at the end share one order: the event scripts, then the calculations, then the closing
 * step that flushes and reports limits. Skipping that closing step would leave queued values
 * unwritten.
 */
#include "engine/commands/xfa_script_run.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/commands/xfa_relayout.hpp"
#include "engine/document/scripted_xfa_template.hpp"
#include "engine/document/undrawn_field.hpp"
#include "engine/session/form_session.hpp"
#include "forms/field_list.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/set_value.hpp"
#include "js/xfa/form_tree_arena.hpp"
#include "organize/page_tree.hpp"
#include "xfa/read_template.hpp"
#include "xfa/data_binding.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine::js {
namespace {

using Effect = xfa_host::Effect;

// The key of the fields that share one data node; a field bound to no data shares with none,
// so it is keyed by its own expression (no data path text starts with "=").
std::string data_key(const std::vector<xfa::SomSegment>& path, std::string_view som) {
    return path.empty() ? "=" + std::string(som) : xfa::som_text(path);
}

// Tested only together with the List kind, so the same bit in another kind of field has no effect
// here.
constexpr std::uint32_t kMultiSelect = 0x200000;
// Bounds the recursion of find_container: a node at depth 64 is still compared, but its children
// are not visited.
constexpr std::size_t kMaxContainerSearch = 64;

// Short scripts that run while the user acts get more room than calculations and checks.
bool interactive(std::string_view activity) {
    return activity == "exit" || activity == "change" || activity == "click" || activity == "enter";
}

// The separator is added only once some text is present, so leading empty values leave no blank
// line: {"", "a"} gives "a", while {"a", "", "b"} keeps its empty middle line. An empty list and a
// list of one empty text both give an empty text.
std::string joined_lines(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values) {
        if (!out.empty()) out += '\n';
        out += value;
    }
    return out;
}

// The field values a data text gives a field of this kind; none for fields left alone.
std::optional<std::vector<std::string>> values_for(const std::string& text, bool multi_select,
                                                   forms::FieldKind kind, const std::string& on) {
    // Three results must be kept apart: no value means the field is not to be touched, an empty
    // list means nothing is selected, and a list holding one text is a value, even when that text
    // is empty. A single-choice list leaves the switch and is treated like a text field.
    switch (kind) {
        case forms::FieldKind::CheckBox:
            if (xfa::check_state_from_value(text, on) || text == on) return std::vector{on};
            return std::vector<std::string>{};
        case forms::FieldKind::Radio: {
            // Radio text is trimmed before use, so a text of blanks alone clears the group instead
            // of selecting a state with a blank name.
            const std::string_view trimmed = base::trim_white_space(text);
            if (trimmed.empty()) return std::vector<std::string>{};
            return std::vector{std::string(trimmed)};
        }
        case forms::FieldKind::PushButton:
        case forms::FieldKind::Signature: return std::nullopt;
        case forms::FieldKind::List:
            if (multi_select) {
                std::vector<std::string> lines;
                std::string_view rest = text;
                // Each line is one selected choice, trimmed, and blank lines are dropped: "a\n\n b
                // " gives {"a", "b"}. On the last line the search finds no break, so the whole
                // rest is taken and the loop ends.
                while (!rest.empty()) {
                    const std::size_t end = rest.find('\n');
                    const std::string_view line = base::trim_white_space(rest.substr(0, end));
                    if (!line.empty()) lines.emplace_back(line);
                    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
                }
                return lines;
            }
            break;
        default: break;
    }
    return std::vector{text};
}

// Searches depth first and returns the first match in form order. A field with the wanted
// expression is passed over, because only a node that is not a field can hold instances.
const xfa::FormNode* find_container(const xfa::FormNode& node, std::string_view som, std::size_t depth) {
    if (node.som == som && node.kind != xfa::FormNodeKind::Field) return &node;
    if (depth >= kMaxContainerSearch) return nullptr;
    for (const xfa::FormNode& child : node.children)
        if (const auto* found = find_container(child, som, depth + 1)) return found;
    return nullptr;
}

xfa_host::DocumentFacts document_facts(const cos::Document& document,
                                       const ChangeContext& context) {
    xfa_host::DocumentFacts facts;
    facts.title = context.document_title;
    if (const auto pages = organize::page_count(document)) facts.page_count = *pages;
    // The shown page counts from zero and may lie past the end, so it is held to the last page:
    // page 7 of a 5-page document becomes 4. The test for zero keeps one from being subtracted
    // from an empty count.
    facts.current_page =
        facts.page_count == 0 ? 0 : std::min(context.shown_page, facts.page_count - 1);
    return facts;
}

}  // namespace

// Copies the text between brackets piece by piece. A bracket that is not closed ends the result
// there, so "a[0" gives "a".
std::string strip_som_indexes(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t open = text.find('[');
        out += text.substr(0, open);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        text.remove_prefix(close + 1);
    }
    return out;
}

// The name and index come from the last segment of the data path, while the container's expression
// is cut from the given text at its last dot. An expression without a dot gets an empty container
// expression, which container_count takes to mean the root.
std::optional<InstanceSom> split_instance_som(const xfa::Subform& root, std::string_view som) {
    std::vector<xfa::SomSegment> path = xfa::template_ref_to_data_path(root, som);
    if (path.empty()) return std::nullopt;
    InstanceSom out;
    out.name = path.back().name;
    out.index = path.back().index;
    path.pop_back();
    out.container_path = std::move(path);
    const std::size_t dot = som.rfind('.');
    out.container_som = dot == std::string_view::npos ? std::string() : std::string(som.substr(0, dot));
    return out;
}

// The document, template and context are held by reference and must outlive the run. The overrides
// are a copy, so presence and access changes stay within this run until a layout is given them.
// The time budget starts counting here, not at the first script.
XfaScriptRun::XfaScriptRun(cos::Document& document, const xfa::Template& form,
                           ChangeContext& context, ScriptReport& report, std::uint64_t budget_ms)
    : document_(document),
      form_(form),
      context_(context),
      writer_(report),
      budget_ms_(budget_ms),
      started_(std::chrono::steady_clock::now()),
      overrides_(context.form_session ? context.form_session->overrides : xfa::read_overrides(document)),
      session_(document_facts(document, context)) {}

// Only the clock and its limit start anew. The number of runs, the number skipped and the stop
// flag in the context stay, so a run that was stopped remains stopped.
void XfaScriptRun::restart_budget(std::uint64_t budget_ms) {
    budget_ms_ = budget_ms;
    started_ = std::chrono::steady_clock::now();
}

// Builds the tree from the current data and overrides when none is cached. The returned reference,
// and references to its events, last only until model_ is next reset, which applying a script's
// changes can do; callers that run scripts in a loop therefore copy the events first.
const xfa::FormTree& XfaScriptRun::model() {
    if (!model_) {
        model_ = xfa::field_som_paths(form_, &context_.xfa_data.data(document_), overrides_);
        // The tree may be built many times in one run, so the flag keeps this note from being
        // repeated with each build.
        if (model_->truncated && !cut_note_shown_) {
            cut_note_shown_ = true;
            writer_.error(fmt::format(
                "The form has more than {} objects or 20000 scripted events; its scripts see only "
                "the first ones",
                xfa::kMaxFormNodes));
        }
    }
    return *model_;
}

std::vector<xfa::ScriptedEvent> XfaScriptRun::events_for(std::string_view som,
                                                        std::string_view activity) {
    std::vector<xfa::ScriptedEvent> out;
    for (const xfa::ScriptedEvent& event : model().events)
        if (event.som == som && event.activity == activity) out.push_back(event);
    return out;
}

// Fills the three maps together from the document's fields, so that they describe the same layout.
// If either optional map is missing, all of them are rebuilt; flush relies on this when it drops
// the field states alone.
void XfaScriptRun::build_field_maps() {
    if (som_fields_ && field_states_) return;
    const std::vector<forms::Field> fields = forms::fields(document_).fields;
    // The form session knows which template object each laid-out field shows; other fields
    // carry it themselves or are named by it.
    std::unordered_map<std::string, std::string> session_soms;
    // The session maps expression to field name; this turns it round for lookup by name. If two
    // expressions share a name, the first one met is kept.
    if (context_.form_session)
        for (const auto& [som, name] : context_.form_session->som_fields) session_soms.emplace(name, som);
    som_fields_.emplace();
    path_fields_.clear();
    field_states_.emplace();
    for (const forms::Field& field : fields) {
        if (field.name.empty()) continue;
        const auto known = session_soms.find(field.name);
        const std::string som = known != session_soms.end()
                                    ? known->second
                                    : xfa::field_som_or_name(document_, {field.name, xfa::Unsupported{}, field.id});
        // When several fields show the same expression, this map keeps the first, while the data
        // map on the next line lists them all. Lookups for one field use the former, and spreading
        // a value uses the latter.
        som_fields_->emplace(som, field.name);
        path_fields_[data_key(xfa::template_ref_to_data_path(form_.root, som), som)].push_back(field.name);
        FieldState state;
        state.values = field.value;
        state.on_state = "1";
        // The first widget that has an on state decides for the whole field; "1" stands when none
        // has one.
        for (const forms::Widget& widget : field.widgets)
            if (widget.on_state) {
                state.on_state = *widget.on_state;
                break;
            }
        if (field.widgets.empty()) state.on_state = "1";
        state.multi_select = field.kind == forms::FieldKind::List && (field.flags & kMultiSelect) != 0;
        state.kind = field.kind;
        field_states_->emplace(field.name, std::move(state));
    }
    // Sorted names make the fallback choice in set_value, the first field of a data node,
    // independent of the order in which the fields were listed.
    for (auto& [path, names] : path_fields_) std::sort(names.begin(), names.end());
}

// Spreads one value over the fields that share the target's data, then records it in the data.
// Each field gets the value in the form its kind needs, and one call adds at most one to the
// total, however many fields it changes.
void XfaScriptRun::set_value(std::string_view som, std::string_view value) {
    build_field_maps();
    const std::vector<xfa::SomSegment> path = xfa::template_ref_to_data_path(form_.root, som);
    const auto bound = path_fields_.find(data_key(path, som));
    std::optional<std::string> own;
    // One field decides how the value is written to the data: the one showing exactly this
    // expression, or else the first by name among those sharing its data. With neither, the text
    // is stored as given.
    if (const auto exact = som_fields_->find(std::string(som)); exact != som_fields_->end())
        own = exact->second;
    else if (bound != path_fields_.end() && !bound->second.empty())
        own = bound->second.front();
    std::string data_text(value);
    bool field_changed = false;
    if (bound != path_fields_.end()) {
        for (const std::string& name : bound->second) {
            const auto state = field_states_->find(name);
            if (state == field_states_->end()) continue;
            auto values = values_for(std::string(value), state->second.multi_select,
                                     state->second.kind, state->second.on_state);
            if (!values) continue;
            // The data takes the value as the deciding field holds it. A check box with on state
            // "Yes" stores "Yes" or an empty text, and a multiple choice given "a\n\nb" stores
            // "a\nb".
            if (own && name == *own)
                data_text = state->second.kind == forms::FieldKind::CheckBox
                                ? (values->empty() ? std::string() : state->second.on_state)
                                : joined_lines(*values);
            // Only a real change is queued. The cached state is updated as well, so a later script
            // in the same run is compared with the new value although the document does not have
            // it yet.
            if (*values != state->second.values) {
                pending_values_[name] = *values;
                state->second.values = std::move(*values);
                field_changed = true;
            }
        }
    }
    // Without a data path there is no node to write, so the work ends with the fields, and the
    // call counts only if one of them changed.
    if (path.empty()) {
        totals_.values += field_changed;
        return;
    }
    // Data that already holds the text is not recorded again, but a field that was out of step
    // with it may still have been corrected above, and that counts.
    if (xfa::data_value_at(context_.xfa_data.data(document_), path) == data_text) {
        totals_.values += field_changed;
        return;
    }
    // Recorded before the tree is refreshed, because the refresh takes its values from the same
    // data store.
    context_.xfa_data.record(document_, xfa::SetValue{path, data_text});
    // The fields bound to the changed data take its value in place; the tree is built again
    // only when that cannot be done.
    if (model_ && xfa::refresh_form_tree(model_->root, form_, &context_.xfa_data.data(document_), som) ==
                      xfa::RefreshOutcome::Rebuild)
        model_.reset();
    ++totals_.values;
}

// The map is keyed by expression, so finding one from a field name means scanning it; the first
// match in the map's sorted order is returned.
std::optional<std::string> XfaScriptRun::som_of_field(std::string_view name) {
    build_field_maps();
    for (const auto& [som, field] : *som_fields_)
        if (field == name) return som;
    return std::nullopt;
}

std::string XfaScriptRun::field_text(std::string_view name) {
    build_field_maps();
    const auto state = field_states_->find(std::string(name));
    return state == field_states_->end() ? std::string() : joined_lines(state->second.values);
}

// Counts direct children only, so a group of the same name nested deeper is not included. A
// container that cannot be found counts as having no instances.
std::uint64_t XfaScriptRun::container_count(const std::string& container_som, const std::string& name) {
    const xfa::FormNode& root = model().root;
    const xfa::FormNode* container = container_som.empty() ? &root : find_container(root, container_som, 0);
    if (container == nullptr) return 0;
    return static_cast<std::uint64_t>(
        std::count_if(container->children.begin(), container->children.end(),
                      [&](const xfa::FormNode& child) { return child.name == name; }));
}

// Carries out one change of an answer. The counts are shared by the whole answer and updated here
// with each instance added or removed. Only a data reset can fail, as it is the one change that
// writes to the document at once; the others queue their work or hand it to the report writer.
std::expected<void, std::string> XfaScriptRun::apply_change(
    const Effect& change, const xfa::ScriptedEvent& event,
    std::map<std::pair<std::string, std::string>, std::uint64_t>& counts) {
    const ScriptEvent origin{event.som, event.activity, event.activity == "click"};
    switch (change.kind) {
        case Effect::Kind::Value: set_value(change.text, change.detail); return {};
        case Effect::Kind::Presence:
        case Effect::Kind::Access: {
            auto& map = change.kind == Effect::Kind::Presence ? overrides_.presence : overrides_.access;
            // Setting an override to the value it already has returns early, so it neither counts
            // as a change nor costs a new layout. An object without an entry counts even on its
            // first setting.
            auto [it, inserted] = map.try_emplace(change.text, change.detail);
            if (!inserted && it->second == change.detail) return {};
            it->second = change.detail;
            ++totals_.properties;
            model_.reset();
            relayout_asked_ = true;
            return {};
        }
        case Effect::Kind::InstanceAdded:
        case Effect::Kind::InstanceRemoved: {
            const auto split = split_instance_som(form_.root, change.text);
            if (!split) return {};
            std::uint64_t& count = counts[{split->container_som, split->name}];
            if (change.kind == Effect::Kind::InstanceAdded) {
                // The larger of the two numbers is asked for, so the new index is covered too.
                // With two rows, adding index 2 raises the count to 3 and asks for 3; adding index
                // 4 would ask for 5.
                ++count;
                context_.xfa_data.record(document_, xfa::EnsureInstances{split->container_path, split->name,
                                                                         static_cast<std::uint32_t>(std::max(split->index + 1, count))});
            } else {
                // The data is first asked to hold the instances as counted before the removal, and
                // only then is the indexed one removed, so the index refers to the rows the script
                // saw. Removing index 1 of three rows asks for 3, removes row 1 and leaves the
                // count at 2. The count stops at zero.
                const std::uint64_t before = count;
                count = before == 0 ? 0 : before - 1;
                context_.xfa_data.record(document_, xfa::EnsureInstances{split->container_path, split->name,
                                                                         static_cast<std::uint32_t>(before)});
                std::vector<xfa::SomSegment> path = split->container_path;
                path.push_back({split->name, static_cast<std::uint32_t>(split->index)});
                context_.xfa_data.record(document_, xfa::RemoveData{std::move(path)});
            }
            ++totals_.instances;
            model_.reset();
            relayout_asked_ = true;
            return {};
        }
        case Effect::Kind::Message: writer_.alert(change.text); return {};
        case Effect::Kind::ResetData: return reset_data(change.names);
        case Effect::Kind::Print: request_effect(writer_, origin, ScriptAction::Print, {}, {}); return {};
        case Effect::Kind::Save: request_effect(writer_, origin, ScriptAction::Save, {}, {}); return {};
        case Effect::Kind::GotoUrl:
            request_effect(writer_, origin, ScriptAction::OpenAddress, change.text, {});
            return {};
        case Effect::Kind::SetFocus: {
            build_field_maps();
            // The lookup carries its own copy of the map, so it still works after a later reset or
            // layout clears som_fields_.
            const auto fields = *som_fields_;
            request_effect(writer_, origin, ScriptAction::SetFocus, change.text,
                           [fields](std::string_view som) -> std::optional<std::string> {
                               const auto found = fields.find(std::string(som));
                               if (found == fields.end()) return std::nullopt;
                               return found->second;
                           });
            return {};
        }
        case Effect::Kind::Beep: writer_.effect({ScriptEffect::Beep{}}); return {};
        // Nothing is done at this point: the functions at the end of the file run the calculate
        // scripts after their own events in any case.
        case Effect::Kind::Recalculate: return {};
        // Only marks the wish. The layout waits until the whole answer has been applied, so
        // several changes share one.
        case Effect::Kind::Relayout: relayout_asked_ = true; return {};
    }
    return {};
}

// Resets the listed fields, or all of them when the list is empty, then copies the resulting
// values back into the data so that both sides agree.
std::expected<void, std::string> XfaScriptRun::reset_data(const std::vector<std::string>& list) {
    // Values set earlier must reach the document before the reset; left in the queue, they would
    // be written after it and undo it.
    if (auto flushed = flush(); !flushed) return flushed;
    build_field_maps();
    // A copy, because som_fields_ is dropped and rebuilt below while the old pairs are still
    // needed for the final loop.
    const std::map<std::string, std::string> fields = *som_fields_;
    std::optional<std::vector<std::string>> names;
    if (!list.empty()) {
        names.emplace();
        // Splits at dots and drops empty parts, so "a..b" gives {"a", "b"}.
        const auto segments = [](std::string text) {
            std::vector<std::string> out;
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t dot = std::min(text.find('.', start), text.size());
                if (dot > start) out.push_back(text.substr(start, dot - start));
                start = dot + 1;
            }
            return out;
        };
        for (const auto& [som, name] : fields) {
            const std::vector<std::string> have = segments(strip_som_indexes(som));
            for (std::string wanted : list) {
                wanted = strip_som_indexes(wanted);
                for (const std::string_view prefix : {"xfa.form.", "$form."})
                    if (wanted.starts_with(prefix)) wanted.erase(0, prefix.size());
                const std::vector<std::string> want = segments(wanted);
                // A wanted name matches when its segments appear whole and in a row anywhere in
                // the field's expression, with indexes ignored. "xfa.form.page1.row[0]" becomes
                // {page1, row} and matches "form1[0].page1[0].row[3].qty[0]", so naming a
                // container resets the fields inside every instance of it.
                if (want.empty() || want.size() > have.size()) continue;
                bool found = false;
                for (std::size_t i = 0; !found && i + want.size() <= have.size(); ++i)
                    found = std::equal(want.begin(), want.end(), have.begin() + static_cast<std::ptrdiff_t>(i));
                if (found) {
                    names->push_back(name);
                    break;
                }
            }
        }
        // A list that matched no field ends here with nothing reset, unlike an empty list, which
        // leaves the names unset and selects every field.
        if (names->empty()) return {};
    }
    if (auto reset = forms::reset_fields(document_, names); !reset) return std::unexpected(reset.error().to_string());
    // Both maps are dropped so that the states are read again with the values the reset has just
    // written.
    field_states_.reset();
    som_fields_.reset();
    build_field_maps();
    for (const auto& [som, name] : fields) {
        if (names && std::find(names->begin(), names->end(), name) == names->end()) continue;
        const auto state = field_states_->find(name);
        if (state == field_states_->end() || state->second.kind == forms::FieldKind::PushButton ||
            state->second.kind == forms::FieldKind::Signature)
            continue;
        // A cleared check box may have no value or the value "Off"; both become an empty data
        // text, as in set_value.
        const std::string text = state->second.kind == forms::FieldKind::CheckBox
                                     ? (state->second.values.empty() || state->second.values.front() == "Off"
                                            ? std::string()
                                            : state->second.on_state)
                                     : joined_lines(state->second.values);
        const std::vector<xfa::SomSegment> path = xfa::template_ref_to_data_path(form_.root, som);
        if (path.empty() || xfa::data_value_at(context_.xfa_data.data(document_), path) == text) continue;
        context_.xfa_data.record(document_, xfa::SetValue{path, text});
        ++totals_.values;
    }
    model_.reset();
    return {};
}

// Writes the data edits first, then the queued field values, and recalculates the fields only when
// some were written. With nothing queued it does nothing, so callers may call it freely.
std::expected<void, std::string> XfaScriptRun::flush() {
    const bool wrote_data = !context_.xfa_data.pending().empty();
    if (wrote_data) {
        auto report = context_.xfa_data.flush(document_, context_.xfa_datasets_id);
        if (!report) return std::unexpected(report.error().to_string());
        // The id is kept in the context so that the next flush is given the same datasets object.
        if (report->datasets_id) context_.xfa_datasets_id = report->datasets_id;
        for (std::string& note : report->notes) writer_.message(std::move(note));
    }
    if (!pending_values_.empty()) {
        std::vector<forms::FieldChange> changes;
        // The queue is emptied as it is read, so values are not applied a second time by a later
        // flush, even if applying them fails.
        for (auto& [name, values] : std::exchange(pending_values_, {}))
            changes.push_back(forms::FieldChange{name, std::move(values), std::nullopt, 2, 2});
        if (auto applied = forms::apply_field_changes(document_, changes, {}); !applied)
            return std::unexpected(applied.error().to_string());
        forms::NoScripts no_scripts;
        if (auto recalculated = forms::recalculate(document_, no_scripts); !recalculated)
            return std::unexpected(recalculated.error().to_string());
        // Recalculation can change fields other than those written, so all cached values are
        // dropped.
        field_states_.reset();
    }
    if (wrote_data) model_.reset();
    return {};
}

// Has three outcomes: an error text when a change could not be applied, no answer when a limit
// skipped the script, and otherwise the answer, even if the script itself failed. Callers must
// look at the answer's error before using its result.
std::expected<std::optional<xfa_host::Answer>, std::string> XfaScriptRun::run_form_scripts(
    const xfa::ScriptedEvent& event, std::string_view change_text) {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    // Limits are checked before a script starts, so the last one admitted may run past the budget.
    // With a limit of 2000 the 2001st script is the first to be skipped. The stop flag lives in
    // the context, so it also holds for later runs that use the same context.
    if (runs_ >= kMaxScriptRuns || elapsed >= std::chrono::milliseconds(budget_ms_) ||
        context_.script_budget.stopped) {
        ++skipped_;
        return std::optional<xfa_host::Answer>();
    }
    ++runs_;
    xfa_host::Request request;
    request.form = xfa_host::arena_form(model().root);
    request.source = event.script;
    request.activity = event.activity;
    request.target = event.som;
    request.new_text = std::string(change_text);
    request.formcalc = event.formcalc;
    // Other activities, validate and calculate among them, keep the default limits of the request.
    if (interactive(event.activity)) {
        request.time_limit = std::chrono::seconds(3);
        request.step_limit = 1'000'000;
        request.depth_limit = 256;
    }
    xfa_host::Answer answer = session_.run(std::move(request));
    // A script that ran over its time, or was given up on, stops the rest, and the closing note
    // and the document's notice say so; one stopped by its loop count only fails itself.
    if (answer.abandoned || answer.overran) context_.script_budget.stopped = true;
    for (const std::string& line : answer.console) writer_.message(line);
    for (const std::string& note : answer.notes)
        writer_.error(fmt::format("{} ({}): {}", event.som, event.activity, note));
    if (answer.error) {
        // The messages it showed before it failed are still the user's to read; the rest of
        // what a failed script asked for is dropped with it.
        for (const Effect& change : answer.changes)
            if (change.kind == Effect::Kind::Message) writer_.alert(change.text);
        writer_.error(fmt::format("{} ({}): {}", event.som, event.activity, *answer.error));
        return std::optional(std::move(answer));
    }
    // Instance counts start from the form as it stood before this script's changes.
    std::map<std::pair<std::string, std::string>, std::uint64_t> counts;
    // One running count is kept for each container and name, so apply_change can follow it while
    // the tree is dropped. With two rows, two additions in a row ask for 3 and then 4.
    for (const Effect& change : answer.changes) {
        if (change.kind != Effect::Kind::InstanceAdded && change.kind != Effect::Kind::InstanceRemoved) continue;
        const auto split = split_instance_som(form_.root, change.text);
        if (!split) continue;
        counts.try_emplace({split->container_som, split->name}, container_count(split->container_som, split->name));
    }
    // Changes are applied in the order the script made them. If one fails, those before it stay
    // applied.
    for (const Effect& change : answer.changes)
        if (auto applied = apply_change(change, event, counts); !applied) return std::unexpected(applied.error());
    // The flag is cleared before the layout runs, so the next script starts without an old
    // request.
    if (std::exchange(relayout_asked_, false)) relayout();
    return std::optional(std::move(answer));
}

// The first 50 requests are carried out at once. The next one marks a layout as owed and reports
// it, and further ones add nothing, since a single layout at the close covers them all.
void XfaScriptRun::relayout() {
    if (relayouts_ < kMaxRelayouts) {
        ++relayouts_;
        lay_out_again();
    } else if (!relayout_owed_) {
        relayout_owed_ = true;
        writer_.error(fmt::format("The form's scripts asked to lay it out again more than {} times; "
                                  "the form is laid out once more when they finish",
                                  kMaxRelayouts));
    }
}

void XfaScriptRun::lay_out_again() {
    // The layout works from the document and its data, so what the scripts have queued must be
    // written first.
    if (auto flushed = flush(); !flushed) {
        writer_.error(fmt::format("The form could not be laid out again: {}", flushed.error()));
        return;
    }
    // Only a form this program laid out has pages to lay out again; a static form's pages are
    // its producer's.
    if (!xfa::read_layout_marker(document_)) {
        if (!std::exchange(static_layout_refused_, true))
            writer_.error("The form's scripts changed its structure or asked to lay it out "
                          "again; only forms laid out when opened can be laid out anew");
        return;
    }
    if (auto notes = relayout_xfa_form(document_, context_, overrides_); !notes) {
        writer_.error(fmt::format("The form could not be laid out again: {}", notes.error()));
    } else {
        for (std::string& note : *notes) writer_.message(std::move(note));
        // The new layout's widgets are drawn at once, so that what it could not draw is told
        // with the layout that made it.
        if (auto drawn = rebuild_widget_appearances(document_); !drawn)
            writer_.error(fmt::format("The form could not be laid out again: {}",
                                      drawn.error().to_string()));
        else
            for (std::string& note : undrawn_field_notes(document_)) writer_.message(std::move(note));
    }
    // The new layout has fields of its own.
    som_fields_.reset();
    path_fields_.clear();
    field_states_.reset();
    model_.reset();
}

// The events are copied because each run may drop the tree that holds them. Every script runs
// once: it sees values set by calculations before it, but a result from one further on does not
// make it run again.
std::expected<void, std::string> XfaScriptRun::run_pending_events() {
    std::vector<xfa::ScriptedEvent> calculations;
    for (const xfa::ScriptedEvent& event : model().events)
        if (event.activity == "calculate") calculations.push_back(event);
    for (const xfa::ScriptedEvent& event : calculations) {
        auto answer = run_form_scripts(event, {});
        if (!answer) return std::unexpected(answer.error());
        // A skipped or failed calculation leaves the object's value as it was.
        if (!*answer || (*answer)->error) continue;
        // If a script assigns its own object and also ends with a result, the assignment wins;
        // using the result as well would overwrite it.
        const bool set_itself = std::any_of((*answer)->changes.begin(), (*answer)->changes.end(),
                                            [&](const Effect& change) {
                                                return change.kind == Effect::Kind::Value && change.text == event.som;
                                            });
        if (!set_itself && (*answer)->result) set_value(event.som, *(*answer)->result);
    }
    return {};
}

// Must be the last call of a run, as it writes the queued values and carries out an owed layout.
// The notes come after that, so they also cover messages the final layout caused to be dropped.
std::expected<XfaScriptRun::Totals, std::string> XfaScriptRun::note_script_limit() {
    if (auto flushed = flush(); !flushed) return std::unexpected(flushed.error());
    if (std::exchange(relayout_owed_, false)) {
        relayouts_ = 0;
        lay_out_again();
    }
    if (skipped_ > 0) {
        // A script is skipped for one of three reasons, so once the stop flag and the run count
        // are ruled out, time is what remains. A budget of 3000 is shown as 3 seconds.
        const std::string reason =
            context_.script_budget.stopped ? std::string("one ran too long")
            : runs_ < kMaxScriptRuns ? fmt::format("the scripts took more than {} seconds", budget_ms_ / 1000)
                                     : fmt::format("more than {} scripts ran", kMaxScriptRuns);
        writer_.closing_error(fmt::format("The form's scripts were stopped: {}; {} more were skipped",
                                          reason, skipped_));
    }
    if (writer_.dropped() > 0)
        writer_.closing_error(fmt::format(
            "The form's scripts produced too much output; {} more messages were left out", writer_.dropped()));
    return totals_;
}

void XfaScriptRun::show_failed_validation(const xfa::ScriptedEvent& event, std::string_view field_name) {
    writer_.alert(event.message ? *event.message : forms::invalid_value_message(field_name));
}

Result<std::shared_ptr<const xfa::Template>> form_template(const cos::Document& document,
                                                          const ChangeContext& context) {
    if (context.form_session) return context.form_session->form;
    auto form = xfa::read_template(document);
    if (!form) return std::unexpected(Error::wrapped(Error::Kind::Form, form.error().to_string()));
    return std::make_shared<const xfa::Template>(std::move(*form));
}

// The field must already hold its new value, since the text for the scripts is read from the
// document. The calculations run even if the form does not know the field.
Result<void> run_fill_events(cos::Document& document, std::string_view field_name, ChangeContext& context) {
    const auto form = form_template(document, context);
    if (!form || !xfa::form_has_scripts(**form)) return {};
    XfaScriptRun run(document, **form, context, context.xfa_report, 3000);
    if (run.all_events().empty()) return {};
    if (const auto som = run.som_of_field(field_name)) {
        // Read once before the loop, so the change, exit and validate scripts all receive the same
        // text even if one of them alters the field.
        const std::string text = run.field_text(field_name);
        for (const std::string_view activity : {"change", "exit", "validate"})
            for (const xfa::ScriptedEvent& event : run.events_for(*som, activity)) {
                auto ran = run.run_form_scripts(event, text);
                if (!ran) return std::unexpected(Error::message(ran.error()));
                // A script that was skipped or that failed does not count as a refusal; only a
                // finished one that answered false does.
                const bool refused = *ran && !(*ran)->error && (*ran)->truth == false;
                if (activity == "validate" && refused) run.show_failed_validation(event, field_name);
            }
    }
    if (auto calculated = run.run_pending_events(); !calculated)
        return std::unexpected(Error::message(calculated.error()));
    if (auto closed = run.note_script_limit(); !closed) return std::unexpected(Error::message(closed.error()));
    return {};
}

Result<XfaScriptRun::Totals> run_open_events(cos::Document& document, ChangeContext& context) {
    // Whether the form has anything to run is decided from the file's own template; a laid-out
    // form's session holds the same template already parsed, so that one is run.
    auto scripted = scripted_xfa_template(document);
    if (!scripted) return XfaScriptRun::Totals{};
    const std::shared_ptr<const xfa::Template> form =
        context.form_session ? context.form_session->form
                             : std::make_shared<const xfa::Template>(std::move(*scripted));
    XfaScriptRun run(document, *form, context, context.xfa_report, 3000);
    if (run.all_events().empty()) return XfaScriptRun::Totals{};
    // Copied out first because running a script can drop the tree that all_events refers to. The
    // budget is not restarted afterwards, so the opening scripts and the calculations share the
    // same 3 seconds.
    std::vector<xfa::ScriptedEvent> opening;
    for (const xfa::ScriptedEvent& event : run.all_events())
        if (event.activity == "initialize" || event.activity == "docReady") opening.push_back(event);
    for (const xfa::ScriptedEvent& event : opening)
        if (auto ran = run.run_form_scripts(event, {}); !ran) return std::unexpected(Error::message(ran.error()));
    if (auto calculated = run.run_pending_events(); !calculated)
        return std::unexpected(Error::message(calculated.error()));
    auto closed = run.note_script_limit();
    if (!closed) return std::unexpected(Error::message(closed.error()));
    return *closed;
}

// Here the caller asked for one specific script, so finding none is an error, whereas the fill and
// open functions simply return.
Result<void> run_form_event(cos::Document& document, const xfa::Template& form, std::string_view som,
                            std::string_view activity, ChangeContext& context) {
    XfaScriptRun run(document, form, context, context.xfa_report, 5000);
    const std::vector<xfa::ScriptedEvent> events = run.events_for(som, activity);
    if (events.empty()) return std::unexpected(Error::message(fmt::format("{} has no {} script", som, activity)));
    for (const xfa::ScriptedEvent& event : events)
        if (auto ran = run.run_form_scripts(event, {}); !ran) return std::unexpected(Error::message(ran.error()));
    // The calculations get 3 seconds of their own, however much of the first 5 the event scripts
    // used.
    run.restart_budget(3000);
    if (auto calculated = run.run_pending_events(); !calculated)
        return std::unexpected(Error::message(calculated.error()));
    if (auto closed = run.note_script_limit(); !closed) return std::unexpected(Error::message(closed.error()));
    return {};
}

}  // namespace folionix::engine::js
