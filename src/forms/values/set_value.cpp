#include "forms/values/set_value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/af/checks.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"
#include "forms/readers.hpp"
#include "forms/values/calculate.hpp"
#include "i18n/interface_labels.hpp"

namespace folionix::forms {

namespace {

constexpr std::uint64_t kMaxVisibleRows = 10000;
constexpr std::uint32_t kWidgetHidden = 2;
constexpr std::uint32_t kWidgetPrint = 4;
constexpr std::uint32_t kWidgetNoView = 32;

FormError message_error(std::string text) {
    return FormError::message(std::move(text));
}

// A changeable copy of an object's dictionary (a stream's counts), or NotDictionary. The
// dictionary is found on each use: the object moves when the copy is returned.
struct EditableObject {
    cos::Object object;

    cos::Dictionary* dict() {
        if (cos::Dictionary* d = object.as_dict()) {
            return d;
        }
        cos::Stream* stream = object.as_stream();
        return stream ? &stream->dict : nullptr;
    }
};

Result<EditableObject> load_editable(const cos::Document& document, cos::ObjectId id) {
    EditableObject editable{document.get_object(id.number)->clone()};
    if (!editable.dict()) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    return editable;
}

const Field* first_field_named(const std::vector<Field>& list, std::string_view name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Field& f) { return f.name == name; });
    return found == list.end() ? nullptr : &*found;
}

std::string check_on_state(const Field& field) {
    for (const Widget& widget : field.widgets) {
        if (widget.on_state) {
            return *widget.on_state;
        }
    }
    return "Yes";
}

Result<void> wrong_pairing(const Field& field, const FieldValue& value) {
    return std::unexpected(
        message_error(fmt::format("{} is a {} field and can't take {}", quoted(field.name),
                                  field_kind_name(field.kind), debug_text(value))));
}

Result<void> apply_text(cos::Document& document, const Field& field, const std::string& text,
                        FieldScriptRunner& runner) {
    if (field.max_len && code_points(text).size() > *field.max_len) {
        return std::unexpected(message_error(
            fmt::format("{} takes at most {} characters", quoted(field.name), *field.max_len)));
    }
    auto checked = check_format(field.format, field.name, text);
    if (const auto* rejection = std::get_if<Rejection>(&checked)) {
        return std::unexpected(message_error(rejection->message));
    }
    std::string kept = std::get<std::string>(std::move(checked));
    if (std::optional<std::string> range = check_range(field.validate, kept)) {
        return std::unexpected(message_error(std::move(*range)));
    }
    auto stored = run_entry_scripts(document, field, std::move(kept), runner);
    if (!stored) {
        return std::unexpected(stored.error());
    }
    if (auto written = set_text_value(document, field.id, *stored); !written) {
        return written;
    }
    // The stored text is not needed past here: moved, not copied, into the appearances' input.
    std::vector<std::string> shown;
    shown.push_back(std::move(*stored));
    return refresh_appearances(document, field, shown, runner);
}

Result<void> apply_check_box(cos::Document& document, const Field& field, const FieldValue& value) {
    const std::string on_state = check_on_state(field);
    const auto refuse = [&] {
        return std::unexpected(
            message_error(fmt::format("{} is a check box: use true or false", quoted(field.name))));
    };
    bool on = false;
    if (const auto* check = std::get_if<CheckValue>(&value)) {
        on = check->checked;
    } else if (const auto* radio = std::get_if<RadioValue>(&value); radio && !radio->export_value) {
        on = false;
    } else if (std::holds_alternative<ChoiceValue>(value)) {
        return refuse();
    } else {
        const std::string& raw = std::holds_alternative<TextValue>(value)
                                     ? std::get<TextValue>(value).text
                                     : *std::get<RadioValue>(value).export_value;
        const std::string s(base::trim_white_space(raw));
        if (s == on_state || on_state_for_value(field, s)) {
            on = true;
        } else {
            const std::string lower = i18n::unicode_lower(s);
            static constexpr std::array<std::string_view, 6> kOn{"1",   "x",    "on",
                                                                 "yes", "true", "checked"};
            static constexpr std::array<std::string_view, 5> kOff{"0", "no", "off", "false",
                                                                  "unchecked"};
            if (std::find(kOn.begin(), kOn.end(), lower) != kOn.end()) {
                on = true;
            } else if (lower.empty() || std::find(kOff.begin(), kOff.end(), lower) != kOff.end()) {
                on = false;
            } else {
                return refuse();
            }
        }
    }
    return set_on_state(document, field, on ? std::optional<std::string>(on_state) : std::nullopt);
}

std::string radio_option_list(const Field& field) {
    std::vector<std::string> names;
    const bool paired = field.options.size() == field.widgets.size();
    for (std::size_t i = 0; i < field.widgets.size(); ++i) {
        if (field.widgets[i].on_state) {
            names.push_back(paired ? field.options[i].export_value : *field.widgets[i].on_state);
        }
    }
    return fmt::format("{}", fmt::join(names, ", "));
}

Result<void> apply_radio(cos::Document& document, const Field& field, const FieldValue& value) {
    const auto* text = std::get_if<TextValue>(&value);
    const auto* radio = std::get_if<RadioValue>(&value);
    const auto* check = std::get_if<CheckValue>(&value);
    const bool turn_off = (check && !check->checked) || (radio && !radio->export_value) ||
                          (text && text->text.empty());
    if (turn_off) {
        if ((field.flags & kFlagNoToggleToOff) != 0 && !field.value.empty()) {
            return std::unexpected(
                message_error(fmt::format("{} must keep one option selected", quoted(field.name))));
        }
        return set_on_state(document, field, std::nullopt);
    }
    if (!text && !radio) {
        return std::unexpected(message_error(
            fmt::format("{} is a radio group: choose one of its options", quoted(field.name))));
    }
    const std::string& wanted = text ? text->text : *radio->export_value;
    const std::string state = on_state_for_value(field, wanted).value_or(wanted);
    const bool exists = std::any_of(field.widgets.begin(), field.widgets.end(),
                                    [&](const Widget& w) { return w.on_state == state; });
    if (!exists) {
        return std::unexpected(
            message_error(fmt::format("{} has no option {} (options: {})", quoted(field.name),
                                      quoted(wanted), radio_option_list(field))));
    }
    return set_on_state(document, field, state);
}

std::uint64_t visible_rows(const Widget& widget, const ListLayout& layout) {
    const bool turned = widget.rotation == 90 || widget.rotation == 270;
    const double h = turned ? widget.rect[2] - widget.rect[0] : widget.rect[3] - widget.rect[1];
    if (!std::isfinite(h) || !(layout.row_height > 0)) {
        return 1;
    }
    const double rows = std::floor((h - layout.inset) / layout.row_height);
    if (!std::isfinite(rows) || rows < 1) {
        return 1;
    }
    return std::min<std::uint64_t>(kMaxVisibleRows,
                                   static_cast<std::uint64_t>(std::min(rows, 1e18)));
}

Result<void> apply_choice(cos::Document& document, const Field& field, const FieldValue& value,
                          FieldScriptRunner& runner) {
    std::vector<std::string> requested;
    if (const auto* text = std::get_if<TextValue>(&value)) {
        if (!text->text.empty()) {
            requested.push_back(text->text);
        }
    } else if (const auto* choice = std::get_if<ChoiceValue>(&value)) {
        requested = choice->selected;
        const bool multi = field.kind == FieldKind::List && (field.flags & kFlagMultiSelect) != 0;
        if (requested.size() > 1 && !multi) {
            return std::unexpected(
                message_error(fmt::format("{} takes a single value", quoted(field.name))));
        }
    } else {
        return wrong_pairing(field, value);
    }
    std::vector<std::string> chosen;
    for (const std::string& wanted : requested) {
        if (field.options.empty()) {
            chosen.push_back(wanted);
            continue;
        }
        const auto option = std::find_if(
            field.options.begin(), field.options.end(),
            [&](const ChoiceOption& o) { return o.export_value == wanted || o.display == wanted; });
        if (option != field.options.end()) {
            chosen.push_back(option->export_value);
        } else if (field.kind == FieldKind::Combo && (field.flags & kFlagComboEdit) != 0) {
            chosen.push_back(wanted);
        } else {
            std::vector<std::string> displays;
            for (const ChoiceOption& o : field.options) {
                displays.push_back(o.display);
            }
            return std::unexpected(
                message_error(fmt::format("{} has no option {} (options: {})", quoted(field.name),
                                          quoted(wanted), fmt::join(displays, ", "))));
        }
    }
    // A single choice goes through the field's keystroke and validate scripts like typed text;
    // the text they hand back stays when it is still one of the field's choices.
    if (chosen.size() <= 1 && (field.keystroke_script || field.validate_script)) {
        const std::string entered = chosen.empty() ? std::string() : chosen.front();
        auto stored = run_entry_scripts(document, field, entered, runner);
        if (!stored) {
            return std::unexpected(stored.error());
        }
        if (*stored != entered) {
            const auto option = std::find_if(
                field.options.begin(), field.options.end(), [&](const ChoiceOption& o) {
                    return o.export_value == *stored || o.display == *stored;
                });
            if (stored->empty()) {
                chosen.clear();
            } else if (option != field.options.end()) {
                chosen = {option->export_value};
            } else if (field.options.empty() ||
                       (field.kind == FieldKind::Combo && (field.flags & kFlagComboEdit) != 0)) {
                chosen = {*stored};
            }
        }
    }
    std::vector<std::uint64_t> indices;
    for (const std::string& c : chosen) {
        const auto option =
            std::find_if(field.options.begin(), field.options.end(),
                         [&](const ChoiceOption& o) { return o.export_value == c; });
        if (option != field.options.end()) {
            indices.push_back(static_cast<std::uint64_t>(option - field.options.begin()));
        }
    }
    std::sort(indices.begin(), indices.end());

    std::optional<std::uint64_t> new_top;
    std::uint64_t old_top = 0;
    if (field.kind == FieldKind::List && !field.widgets.empty() &&
        field.widgets.front().list_layout) {
        const ListLayout& layout = *field.widgets.front().list_layout;
        old_top = layout.top_index;
        new_top = list_top_index(layout.top_index, indices,
                                 visible_rows(field.widgets.front(), layout), field.options.size());
    }

    auto editable = load_editable(document, field.id);
    if (!editable) {
        return std::unexpected(editable.error());
    }
    cos::Dictionary& dict = *editable->dict();
    if (chosen.empty()) {
        dict.remove("V");
    } else if (chosen.size() == 1) {
        dict_set(dict, "V", cos::text_string(chosen.front()));
    } else {
        cos::Array texts;
        for (const std::string& c : chosen) {
            texts.emplace_back(cos::text_string(c));
        }
        dict_set(dict, "V", std::move(texts));
    }
    if (indices.empty()) {
        dict.remove("I");
    } else {
        cos::Array numbers;
        for (std::uint64_t index : indices) {
            numbers.emplace_back(static_cast<std::int64_t>(index));
        }
        dict_set(dict, "I", std::move(numbers));
    }
    const bool write_top = new_top && *new_top != old_top;
    if (write_top) {
        dict_set(dict, "TI", static_cast<std::int64_t>(*new_top));
    }
    set_object(document, field.id, std::move(editable->object));
    if (write_top) {
        for (const Widget& widget : field.widgets) {
            if (widget.id == field.id) {
                continue;
            }
            auto widget_dict = load_editable(document, widget.id);
            if (widget_dict && widget_dict->dict()->contains_key("TI")) {
                dict_set(*widget_dict->dict(), "TI", static_cast<std::int64_t>(*new_top));
                set_object(document, widget.id, std::move(widget_dict->object));
            }
        }
    }
    return refresh_appearances(document, field, chosen, runner);
}

// A value as a field of this kind holds it, from the texts that describe it.
std::optional<FieldValue> value_of_texts(FieldKind kind, const std::vector<std::string>& texts) {
    switch (kind) {
        case FieldKind::Text:
            return TextValue{texts.empty() ? std::string() : texts.front()};
        case FieldKind::CheckBox:
            return CheckValue{!texts.empty()};
        case FieldKind::Radio:
            return RadioValue{texts.empty() ? std::nullopt
                                            : std::optional<std::string>(texts.front())};
        case FieldKind::Combo:
        case FieldKind::List:
            return ChoiceValue{texts};
        case FieldKind::PushButton:
        case FieldKind::Signature:
            break;
    }
    return std::nullopt;
}

// A record that writes a value without checks or scripts and may switch a radio group off.
Field unchecked_copy(const Field& field) {
    Field copy = field;
    copy.flags &= ~kFlagNoToggleToOff;
    copy.format = FieldFormat{};
    copy.validate.reset();
    copy.calculation.reset();
    copy.format_script.reset();
    copy.keystroke_script.reset();
    copy.validate_script.reset();
    copy.calculate_script.reset();
    return copy;
}

Result<void> copy_to_same_named(cos::Document& document, const Field& first,
                                const std::vector<Field>& others, FieldScriptRunner& runner) {
    const std::vector<Field> relisted = fields(document).fields;
    const auto now = std::find_if(relisted.begin(), relisted.end(),
                                  [&](const Field& f) { return f.id == first.id; });
    const std::vector<std::string> texts =
        now == relisted.end() ? std::vector<std::string>{} : now->value;
    const cos::SharedObject first_object = document.get_object(first.id.number);
    const cos::Dictionary* first_dict = dictionary_of(*first_object);
    for (const Field& other : others) {
        switch (other.kind) {
            case FieldKind::CheckBox: {
                auto done = set_on_state(
                    document, other,
                    texts.empty() ? std::nullopt : std::optional(check_on_state(other)));
                if (!done) {
                    return done;
                }
                break;
            }
            case FieldKind::Radio: {
                std::optional<std::string> state;
                if (!texts.empty()) {
                    for (const Widget& w : other.widgets) {
                        if (w.on_state == texts.front()) {
                            state = w.on_state;
                            break;
                        }
                    }
                }
                if (auto done = set_on_state(document, other, state); !done) {
                    return done;
                }
                break;
            }
            case FieldKind::PushButton:
            case FieldKind::Signature:
                break;
            case FieldKind::Text:
            case FieldKind::Combo:
            case FieldKind::List: {
                auto editable = load_editable(document, other.id);
                if (!editable) {
                    return std::unexpected(editable.error());
                }
                for (std::string_view key : {"V", "I"}) {
                    const cos::Object* entry = first_dict ? first_dict->get(key) : nullptr;
                    if (entry) {
                        dict_set(*editable->dict(), key, *entry);
                    } else {
                        editable->dict()->remove(key);
                    }
                }
                editable->dict()->remove("RV");
                set_object(document, other.id, std::move(editable->object));
                if (auto done = refresh_appearances(document, other, texts, runner); !done) {
                    return done;
                }
                break;
            }
        }
    }
    return {};
}

std::uint32_t display_flags(std::uint32_t flags, std::uint32_t display) {
    flags &= ~(kWidgetHidden | kWidgetPrint | kWidgetNoView);
    switch (display) {
        case 1:
            return flags | kWidgetHidden | kWidgetPrint;
        case 2:
            return flags;
        case 3:
            return flags | kWidgetNoView | kWidgetPrint;
        default:
            return flags | kWidgetPrint;
    }
}

std::uint32_t with_bit(std::uint32_t flags, std::uint32_t bit, std::uint8_t change) {
    if (change == 0) {
        return flags & ~bit;
    }
    if (change == 1) {
        return flags | bit;
    }
    return flags;
}

}  // namespace

std::string_view field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return "Text";
        case FieldKind::CheckBox:
            return "CheckBox";
        case FieldKind::Radio:
            return "Radio";
        case FieldKind::PushButton:
            return "PushButton";
        case FieldKind::Combo:
            return "Combo";
        case FieldKind::List:
            return "List";
        case FieldKind::Signature:
            return "Signature";
    }
    return "Text";
}

Result<void> set_field_value(cos::Document& document, std::string_view full_name,
                             const FieldValue& value, FieldScriptRunner& runner) {
    const std::vector<Field> listed = fields(document).fields;
    if (listed.empty()) {
        return std::unexpected(FormError::no_fields());
    }
    const Field* field = first_field_named(listed, full_name);
    if (!field) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    if (field->read_only()) {
        return std::unexpected(FormError::read_only(std::string(full_name)));
    }
    if (auto applied = apply_value_to_named(document, *field, listed, value, runner); !applied) {
        return applied;
    }
    auto recalculated = recalculate(document, runner);
    if (!recalculated) {
        return std::unexpected(recalculated.error());
    }
    return {};
}

Result<void> apply_value(cos::Document& document, const Field& field, const FieldValue& value,
                         FieldScriptRunner& runner) {
    switch (field.kind) {
        case FieldKind::Text:
            if (const auto* text = std::get_if<TextValue>(&value)) {
                return apply_text(document, field, text->text, runner);
            }
            return wrong_pairing(field, value);
        case FieldKind::CheckBox:
            return apply_check_box(document, field, value);
        case FieldKind::Radio:
            return apply_radio(document, field, value);
        case FieldKind::PushButton:
            return std::unexpected(
                message_error(fmt::format("{} is a button; it has no value", quoted(field.name))));
        case FieldKind::Signature:
            return std::unexpected(message_error(
                fmt::format("{} is a signature field; sign it with Fill & Sign or a digital ID",
                            quoted(field.name))));
        case FieldKind::Combo:
        case FieldKind::List:
            return apply_choice(document, field, value, runner);
    }
    return wrong_pairing(field, value);
}

Result<void> apply_value_to_named(cos::Document& document, const Field& field,
                                  const std::vector<Field>& listed, const FieldValue& value,
                                  FieldScriptRunner& runner) {
    if (auto applied = apply_value(document, field, value, runner); !applied) {
        return applied;
    }
    std::vector<Field> same_named;
    for (const Field& other : listed) {
        if (other.name == field.name && other.id != field.id && other.kind == field.kind) {
            same_named.push_back(other);
        }
    }
    if (same_named.empty()) {
        return {};
    }
    return copy_to_same_named(document, field, same_named, runner);
}

Result<void> set_on_state(cos::Document& document, const Field& field,
                          const std::optional<std::string>& state) {
    {
        auto editable = load_editable(document, field.id);
        if (!editable) {
            return std::unexpected(editable.error());
        }
        dict_set(*editable->dict(), "V",
                 cos::Object::name(decode_name_escapes(state.value_or("Off"))));
        set_object(document, field.id, std::move(editable->object));
    }
    for (const Widget& widget : field.widgets) {
        auto editable = load_editable(document, widget.id);
        if (!editable) {
            return std::unexpected(editable.error());
        }
        std::optional<std::string> on_state = widget.on_state;
        if (!editable->dict()->contains_key("AP")) {
            const std::string drawn = widget.on_state.value_or(state.value_or("Yes"));
            // Drawing stores new objects; reload the widget afterwards so nothing is lost.
            cos::Dictionary ap = build_check_appearance(document, widget, field.kind, drawn);
            editable = load_editable(document, widget.id);
            if (!editable) {
                return std::unexpected(editable.error());
            }
            dict_set(*editable->dict(), "AP", std::move(ap));
            // The state just drawn is the widget's on-state from now on.
            on_state = drawn;
        }
        const std::string widget_state = state && on_state == *state ? *state : std::string("Off");
        dict_set(*editable->dict(), "AS", cos::Object::name(decode_name_escapes(widget_state)));
        set_object(document, widget.id, std::move(editable->object));
    }
    return {};
}

std::optional<std::string> on_state_for_value(const Field& field, std::string_view text) {
    for (const Widget& widget : field.widgets) {
        if (widget.on_state && *widget.on_state == text) {
            return widget.on_state;
        }
    }
    if ((field.kind == FieldKind::CheckBox || field.kind == FieldKind::Radio) &&
        field.options.size() == field.widgets.size()) {
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            if (field.widgets[i].on_state && field.options[i].export_value == text) {
                return field.widgets[i].on_state;
            }
        }
    }
    return std::nullopt;
}

Result<void> set_text_value(cos::Document& document, cos::ObjectId field_id,
                            std::string_view text) {
    auto editable = load_editable(document, field_id);
    if (!editable) {
        return std::unexpected(editable.error());
    }
    if (text.empty()) {
        editable->dict()->remove("V");
    } else {
        dict_set(*editable->dict(), "V", cos::text_string(text));
    }
    editable->dict()->remove("RV");
    set_object(document, field_id, std::move(editable->object));
    return {};
}

Result<std::uint64_t> reset_fields(cos::Document& document,
                                   const std::optional<std::vector<std::string>>& names) {
    const std::vector<Field> listed = fields(document).fields;
    if (listed.empty()) {
        return std::unexpected(FormError::no_fields());
    }
    if (names) {
        for (const std::string& name : *names) {
            if (!first_field_named(listed, name)) {
                return std::unexpected(FormError::no_such_field(name));
            }
        }
    }
    NoScripts no_scripts;
    std::uint64_t count = 0;
    for (const Field& field : listed) {
        if (names && std::find(names->begin(), names->end(), field.name) == names->end()) {
            continue;
        }
        if (field.value == field.default_value) {
            continue;
        }
        const std::optional<FieldValue> value = value_of_texts(field.kind, field.default_value);
        if (!value) {
            continue;
        }
        Field record = field;
        record.flags &= ~kFlagNoToggleToOff;
        if (auto applied = apply_value(document, record, *value, no_scripts); !applied) {
            return std::unexpected(applied.error());
        }
        ++count;
    }
    auto recalculated = recalculate(document, no_scripts);
    if (!recalculated) {
        return std::unexpected(recalculated.error());
    }
    return count;
}

std::string invalid_value_message(std::string_view field_name) {
    return fmt::format("The value entered is not valid for the field [ {} ]", field_name);
}

Result<std::string> run_entry_scripts(cos::Document& document, const Field& field,
                                      std::string value, FieldScriptRunner& runner) {
    struct Step {
        FieldEventKind kind;
        const std::optional<std::string>& script;
    };
    const std::array<Step, 2> steps{Step{FieldEventKind::Keystroke, field.keystroke_script},
                                    Step{FieldEventKind::Validate, field.validate_script}};
    for (const Step& step : steps) {
        if (!step.script) {
            continue;
        }
        const std::vector<Field> listed = fields(document).fields;
        EventOutcome outcome = runner.run_event(step.kind, *step.script, field, value, listed);
        if (auto applied = apply_field_changes(document, outcome.changes, field.name); !applied) {
            return std::unexpected(applied.error());
        }
        if (!outcome.accepted) {
            if (outcome.message) return std::unexpected(message_error(*outcome.message));
            return std::unexpected(message_error(
                step.kind == FieldEventKind::Validate
                    ? invalid_value_message(field.name)
                    : fmt::format("The value entered does not match the format of the field [ {} ]",
                                  field.name)));
        }
        value = std::move(outcome.value);
    }
    return value;
}

Result<void> apply_field_changes(cos::Document& document, const std::vector<FieldChange>& changes,
                                 std::string_view edited_name, const ChangesApplied& told) {
    if (changes.empty()) {
        return {};
    }
    const std::vector<Field> listed = fields(document).fields;
    NoScripts no_scripts;
    std::size_t done = 0;
    for (const FieldChange& change : changes) {
        if (told) told(done++, changes.size());
        const Field* field = first_field_named(listed, change.field_name);
        if (!field) {
            continue;
        }
        if (change.value && change.field_name != edited_name && *change.value != field->value) {
            const std::optional<FieldValue> value = value_of_texts(field->kind, *change.value);
            if (!value) {
                continue;  // buttons and signatures take no value, nor the rest of the change
            }
            if (auto applied = apply_value(document, unchecked_copy(*field), *value, no_scripts);
                !applied) {
                return applied;
            }
        }
        std::uint32_t flags = with_bit(field->flags, kFlagReadOnly, change.read_only);
        flags = with_bit(flags, kFlagRequired, change.required);
        if (flags != field->flags) {
            auto editable = load_editable(document, field->id);
            if (!editable) {
                return std::unexpected(editable.error());
            }
            dict_set(*editable->dict(), "Ff", static_cast<std::int64_t>(flags));
            set_object(document, field->id, std::move(editable->object));
        }
        if (change.display) {
            for (const Widget& widget : field->widgets) {
                auto editable = load_editable(document, widget.id);
                if (!editable) {
                    return std::unexpected(editable.error());
                }
                const cos::Object* f = editable->dict()->get("F");
                // A whole real counts as its integer: its other bits (Locked) must survive.
                const std::optional<std::int64_t> read = f ? f->as_whole_number() : std::nullopt;
                const auto before = static_cast<std::uint32_t>(read.value_or(0));
                const std::uint32_t after = display_flags(before, *change.display);
                if (after != before) {
                    dict_set(*editable->dict(), "F", static_cast<std::int64_t>(after));
                    set_object(document, widget.id, std::move(editable->object));
                }
            }
        }
    }
    return {};
}

Result<void> apply_changes_and_recalculate(cos::Document& document,
                                           const std::vector<FieldChange>& changes,
                                           FieldScriptRunner& runner, const ChangesApplied& told) {
    if (auto applied = apply_field_changes(document, changes, "", told); !applied) {
        return applied;
    }
    auto recalculated = recalculate(document, runner);
    if (!recalculated) {
        return std::unexpected(recalculated.error());
    }
    return {};
}

std::vector<std::string> field_values_by_name(const std::vector<Field>& list,
                                              std::string_view name) {
    std::vector<std::string> texts;
    for (const Field& field : list) {
        const bool matches =
            field.name == name || (field.name.size() > name.size() &&
                                   field.name.starts_with(name) && field.name[name.size()] == '.');
        if (matches && !field.value.empty()) {
            texts.push_back(field.value.front());
        }
    }
    return texts;
}

std::uint64_t list_top_index(std::uint64_t top, const std::vector<std::uint64_t>& selected,
                             std::uint64_t rows, std::uint64_t count) {
    rows = std::max<std::uint64_t>(rows, 1);
    if (!selected.empty()) {
        const auto [lo_it, hi_it] = std::minmax_element(selected.begin(), selected.end());
        const std::uint64_t lo = *lo_it;
        const std::uint64_t hi = *hi_it;
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t bottom = top > kMax - rows ? kMax : top + rows;
        if (lo < top || hi >= bottom) {
            if (lo < top || hi - lo >= rows) {
                top = lo;
            } else {
                const std::uint64_t past_hi = hi == kMax ? kMax : hi + 1;
                top = past_hi >= rows ? past_hi - rows : 0;
            }
        }
    }
    const std::uint64_t last_top = count < rows ? 0 : count - rows;
    return std::min(top, last_top);
}

}  // namespace folionix::forms
