// Field objects: every member holds only the field's name and finds the description again on
// each use, so two objects for one field always agree.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "js/host/natives.hpp"
#include "js/host/support.hpp"
#include "js/field_values.hpp"

namespace folionix::js {
namespace {

// Builds the objects through which scripts read and change form fields. make_field_object gives
// every object its own functions, each bound to the field's full name; when one is called it reads
// that name back and finds the description in the host state. Getters work on a copy from
// field_copy, so the borrow is over before they build script values. Setters convert the script's
// value first and then go through change_field, which also records the field's index in
// changed_fields. A lookup that finds no such field ends in an error naming it.
bool no_field(JSContext* cx, std::string_view name) {
    return native_error(cx, fmt::format("no field named {}", name));
}

// A copy of the description the object names, taken under a short read borrow.
bool field_copy(JSContext* cx, const JS::CallArgs& args, FieldSnapshot& out) {
    std::string name;
    // The name is reached through the called function, whose slot is also the result slot, so
    // callers must not write args.rval() before this.
    if (!captured_text(cx, args, name)) return false;
    HostBorrow state(cx, false);
    if (!state) return false;
    const auto index = state->field_index(name);
    if (!index) return no_field(cx, name);
    // The whole description is copied, so callers can allocate or run script afterwards without
    // holding the borrow or a reference into the list.
    out = state->fields[*index];
    return true;
}

// Changes the description the object names and marks it changed.
template <typename Change>
bool change_field(JSContext* cx, JS::CallArgs& args, Change&& change) {
    std::string name;
    if (!captured_text(cx, args, name)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    const auto index = state->field_index(name);
    if (!index) return no_field(cx, name);
    // Runs with the write borrow held, so a change must not run script code or borrow the state
    // again.
    change(state->fields[*index]);
    // Recorded after every change, even one that leaves the field as it was.
    state->changed_fields.insert(*index);
    // The result slot is also where the callee lives: it is written only after the name is read.
    args.rval().setUndefined();
    return true;
}

// Sums the lengths of the texts alone, without the cost of the strings around them: {"ab", "c"}
// gives 3 and an empty list 0.
std::int64_t text_bytes(const std::vector<std::string>& texts) {
    std::int64_t bytes = 0;
    for (const std::string& text : texts) bytes += static_cast<std::int64_t>(text.size());
    return bytes;
}

// These kinds share one way of keeping their state: the first value names the state that is on,
// and no value means off.
bool is_check(const FieldSnapshot& field) {
    return field.kind == FieldKind::CheckBox || field.kind == FieldKind::RadioButton;
}

// Picks the script type from the kind and the content: text for check boxes and radio buttons, an
// array for a list box with several selections, otherwise the first value as a number if it reads
// as one and as text if not. The same text field can therefore give a number at one time and a
// string at another.
bool value_as_script(JSContext* cx, const FieldSnapshot& field, JS::MutableHandleValue out) {
    if (is_check(field)) return set_string(cx, out, field.values.empty() ? "Off" : field.values[0]);
    // A list box with a single selection falls through and answers with the plain value, not an
    // array of one.
    if (field.kind == FieldKind::ListBox && field.values.size() >= 2) {
        JS::RootedObject array(cx, JS::NewArrayObject(cx, field.values.size()));
        if (!array) return false;
        JS::RootedValue item(cx);
        for (std::size_t i = 0; i < field.values.size(); ++i) {
            if (!set_string(cx, &item, field.values[i]) ||
                !JS_SetElement(cx, array, static_cast<uint32_t>(i), item)) {
                return false;
            }
        }
        out.setObject(*array);
        return true;
    }
    const std::string first = field.values.empty() ? std::string() : field.values[0];
    if (const auto number = value_number(first)) {
        out.setNumber(*number);
        return true;
    }
    return set_string(cx, out, first);
}

bool strings_array(JSContext* cx, const std::vector<std::string>& texts,
                   JS::MutableHandleValue out) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, texts.size()));
    if (!array) return false;
    JS::RootedValue item(cx);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!set_string(cx, &item, texts[i]) ||
            !JS_SetElement(cx, array, static_cast<uint32_t>(i), item)) {
            return false;
        }
    }
    // Written last, so a failure on the way leaves the result slot untouched.
    out.setObject(*array);
    return true;
}

// Entry 0 is the colour space and stays text; the later entries are components and become numbers,
// so {"G", "-Infinity"} comes back as ["G", -Infinity].
bool color_to_array(JSContext* cx, const std::optional<std::vector<std::string>>& color,
                    JS::MutableHandleValue out) {
    // A field with no colour set reads as transparent, ["T"]; a colour that is set but has no
    // entries gives an empty array instead.
    if (!color) return strings_array(cx, {"T"}, out);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, color->size()));
    if (!array) return false;
    JS::RootedValue item(cx);
    for (std::size_t i = 0; i < color->size(); ++i) {
        const std::string& text = (*color)[i];
        if (i == 0) {
            if (!set_string(cx, &item, text)) return false;
        } else {
            // Lower case serves for comparing the words and the sign; decimal_number gets the
            // original text. The cast to unsigned char matters because std::tolower is undefined
            // for negative characters. The string needs a name because the view below points into
            // it.
            const std::string lower = [&] {
                std::string l(text);
                for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return l;
            }();
            // The condition counts as 0 or 1 characters to skip: "-inf" leaves "inf", while "inf"
            // stays whole.
            const std::string_view unsigned_part =
                std::string_view(lower).substr(!lower.empty() && (lower[0] == '-' || lower[0] == '+'));
            const double sign = lower.starts_with("-") ? -1.0 : 1.0;
            if (unsigned_part == "inf" || unsigned_part == "infinity") {
                item.setNumber(sign * std::numeric_limits<double>::infinity());
            } else if (unsigned_part == "nan") {
                // A sign before "nan" is accepted but has no effect.
                item.setNumber(std::numeric_limits<double>::quiet_NaN());
            } else if (const auto number = decimal_number(text)) {
                item.setNumber(*number);
            } else {
                // An unreadable component counts as 0, so the ones after it keep their positions.
                item.setNumber(0.0);
            }
        }
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), item)) return false;
    }
    out.setObject(*array);
    return true;
}

std::string_view kind_word(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text: return "text";
        case FieldKind::CheckBox: return "checkbox";
        case FieldKind::RadioButton: return "radiobutton";
        case FieldKind::ComboBox: return "combobox";
        case FieldKind::ListBox: return "listbox";
        case FieldKind::Button: return "button";
        case FieldKind::Signature: return "signature";
    }
    // Reached by a value outside the enumerators alone. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "text";
}

// Position arguments: NaN 0, huge saturates, negatives as the member says.
std::uint64_t position_of(double number, std::uint64_t for_negative) {
    // Has to come first: NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(number)) return 0;
    if (number >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    // Fractions count as negative too: -0.5 gives for_negative, not 0.
    if (number < 0) return for_negative;
    return static_cast<std::uint64_t>(number);
}

// --- getters

bool get_value(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    // The order matters: field_copy reads the name out of the slot that value_as_script then
    // overwrites with the result.
    return field_copy(cx, args, field) && value_as_script(cx, field, args.rval());
}

bool get_value_as_string(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    // A box without a value answers "Off", the same as through value.
    if (is_check(field)) return set_string(cx, args.rval(), field.values.empty() ? "Off" : field.values[0]);
    // The values are joined without quoting, so {"a", "b"} gives "a,b". Unlike value, this member
    // gives neither an array nor a number.
    std::string joined;
    for (std::size_t i = 0; i < field.values.size(); ++i) {
        if (i > 0) joined += ',';
        joined += field.values[i];
    }
    return set_string(cx, args.rval(), joined);
}

bool get_default_value(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    return set_string(cx, args.rval(), field.default_values.empty() ? "" : field.default_values[0]);
}

bool get_type(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    return field_copy(cx, args, field) && set_string(cx, args.rval(), kind_word(field.kind));
}

bool get_name(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    return field_copy(cx, args, field) && set_string(cx, args.rval(), field.name);
}

bool get_readonly(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    args.rval().setBoolean(field.read_only);
    return true;
}

bool get_required(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    args.rval().setBoolean(field.required);
    return true;
}

bool get_display(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    args.rval().setNumber(static_cast<double>(field.display));
    return true;
}

bool get_hidden(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    // Hidden is a view of display, not a state of its own: 1 reads as true, while 0, 2 and 3 read
    // as false.
    args.rval().setBoolean(field.display == 1);
    return true;
}

bool get_num_items(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    args.rval().setNumber(static_cast<double>(field.options.size()));
    return true;
}

bool get_char_limit(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    // A field without a length limit answers 0.
    args.rval().setNumber(static_cast<double>(field.max_len.value_or(0)));
    return true;
}

bool get_export_values(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    std::vector<std::string> exports;
    // In an option pair the first text is the export value and the second the other text that
    // getItemAt can give.
    for (const auto& option : field.options) exports.push_back(option.first);
    return strings_array(cx, exports, args.rval());
}

bool get_current_value_indices(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    std::vector<std::size_t> matches;
    // Walking the options outside and the values inside gives ascending positions and counts an
    // option once even if its value occurs twice. Options a, b, c with values {"c", "a"} give 0
    // and 2.
    for (std::size_t i = 0; i < field.options.size(); ++i) {
        for (const std::string& value : field.values) {
            if (value == field.options[i].first) {
                matches.push_back(i);
                break;
            }
        }
    }
    // One match answers as a plain number; several, or none, as an array, which is empty for none.
    if (matches.size() == 1) {
        args.rval().setNumber(static_cast<double>(matches[0]));
        return true;
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, matches.size()));
    if (!array) return false;
    JS::RootedValue item(cx);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        item.setNumber(static_cast<double>(matches[i]));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), item)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

bool get_text_color(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    return field_copy(cx, args, field) && color_to_array(cx, field.text_color, args.rval());
}

bool get_fill_color(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    return field_copy(cx, args, field) && color_to_array(cx, field.fill_color, args.rval());
}

// --- setters: convert first, then change under the write borrow

// What a value set through `value` leaves in the field: a check box keeps its one "on" entry, a
// list box every entry, any other field the first.
std::vector<std::string> kept_values(const FieldSnapshot& field, std::vector<std::string> list) {
    if (is_check(field)) {
        // The first entry that is neither empty nor "Off" wins: {"Off", "Yes"} leaves {"Yes"}. A
        // list without such an entry leaves no values, which the getters read back as "Off".
        const auto on = std::find_if(list.begin(), list.end(), [](const std::string& entry) {
            return !entry.empty() && entry != "Off";
        });
        if (on == list.end()) return {};
        return {std::move(*on)};
    }
    // An empty list has to leave here, because resize(1) would give it an empty entry.
    if (field.kind == FieldKind::ListBox || list.size() <= 1) return list;
    list.resize(1);
    return list;
}

bool set_value(JSContext* cx, JS::CallArgs& args) {
    std::vector<std::string> list;
    JS::RootedValue value(cx, args.get(0));
    if (!to_text_list(cx, value, list)) return false;
    // Set inside the change, because change_field reports whether the field was found and knows
    // nothing of a refused charge.
    bool kept = true;
    const bool changed = change_field(cx, args, [&](FieldSnapshot& field) {
        std::vector<std::string> values = kept_values(field, std::move(list));
        // The field keeps its values past the run: charged at what they will cost then.
        std::int64_t& charged = run_slot(cx)->state.handed_over[field.name];
        // Measured after kept_values, so dropped entries cost nothing: a text field given {"ab",
        // "cdef"} is charged for 2 bytes. The figure is stored by field name, so setting the same
        // field again meets the same entry.
        kept = charge_handed_over(cx, static_cast<std::uint64_t>(text_bytes(values)), charged);
        // A refused charge leaves the old values in place.
        if (kept) field.values = std::move(values);
    });
    return changed && kept;
}

bool set_readonly(JSContext* cx, JS::CallArgs& args) {
    // ToBoolean runs no script and cannot fail, so there is nothing to check; a missing argument
    // counts as false.
    const bool flag = JS::ToBoolean(args.get(0));
    return change_field(cx, args, [&](FieldSnapshot& field) { field.read_only = flag; });
}

bool set_required(JSContext* cx, JS::CallArgs& args) {
    const bool flag = JS::ToBoolean(args.get(0));
    return change_field(cx, args, [&](FieldSnapshot& field) { field.required = flag; });
}

bool set_display(JSContext* cx, JS::CallArgs& args) {
    double number = 0;
    JS::RootedValue value(cx, args.get(0));
    if (!to_number(cx, value, number)) return false;
    // The display value NaN ends up with.
    std::int32_t display = 0;
    if (!std::isnan(number)) {
        // The first clamp brings the number into the 32-bit range, without which the cast would be
        // undefined; the second brings it to 0 to 3. So 1e12 gives 3, 2.9 gives 2 and -5 gives 0.
        const double clamped = std::clamp(number, -2147483648.0, 2147483647.0);
        display = std::clamp(static_cast<std::int32_t>(std::trunc(clamped)), 0, 3);
    }
    return change_field(cx, args, [&](FieldSnapshot& field) { field.display = display; });
}

bool set_hidden(JSContext* cx, JS::CallArgs& args) {
    const bool hidden = JS::ToBoolean(args.get(0));
    // Setting false writes 0 whatever was there, so a display of 2 or 3 is lost as well.
    return change_field(cx, args, [&](FieldSnapshot& field) { field.display = hidden ? 1 : 0; });
}

bool set_text_color(JSContext* cx, JS::CallArgs& args) {
    std::vector<std::string> list;
    JS::RootedValue value(cx, args.get(0));
    if (!to_text_list(cx, value, list)) return false;
    // Stored as texts, with neither the space name nor the number of components examined;
    // color_to_array makes the numbers when the colour is read.
    return change_field(cx, args, [&](FieldSnapshot& field) { field.text_color = std::move(list); });
}

bool set_fill_color(JSContext* cx, JS::CallArgs& args) {
    std::vector<std::string> list;
    JS::RootedValue value(cx, args.get(0));
    if (!to_text_list(cx, value, list)) return false;
    return change_field(cx, args, [&](FieldSnapshot& field) { field.fill_color = std::move(list); });
}

// --- methods

bool get_item_at(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    double number = 0;
    JS::RootedValue first(cx, args.get(0));
    if (!to_number(cx, first, number)) return false;
    // Negative positions mean the last item. With no options this is 0, which the range test below
    // then turns down.
    const std::uint64_t last = field.options.empty() ? 0 : field.options.size() - 1;
    const std::uint64_t position = position_of(number, last);
    // Leaving the second argument out means the export text, but passing undefined explicitly
    // converts to false and gives the other text.
    const bool export_text = args.length() < 2 || JS::ToBoolean(args[1]);
    // With three options, -1 has become 2 and passes, while 3 is an error.
    if (position >= field.options.size()) {
        return native_error(cx, fmt::format("{} has no item {}", field.name, position));
    }
    const auto& option = field.options[position];
    return set_string(cx, args.rval(), export_text ? option.first : option.second);
}

bool is_box_checked(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    double number = 0;
    JS::RootedValue first(cx, args.get(0));
    if (!to_number(cx, first, number)) return false;
    const std::uint64_t position = position_of(number, 0);
    // The tests run from left to right and guard the two index accesses. A position past the end
    // answers false here, where checkThisBox raises an error.
    args.rval().setBoolean(position < field.options.size() && !field.values.empty() &&
                           field.values[0] == field.options[position].first);
    return true;
}

bool check_this_box(JSContext* cx, JS::CallArgs& args) {
    FieldSnapshot field;
    if (!field_copy(cx, args, field)) return false;
    double number = 0;
    JS::RootedValue first(cx, args.get(0));
    if (!to_number(cx, first, number)) return false;
    const std::uint64_t position = position_of(number, 0);
    // Without a second argument the box is checked.
    const bool check = args.length() < 2 || JS::ToBoolean(args[1]);
    if (position >= field.options.size()) {
        return native_error(cx, fmt::format("{} has no widget {}", field.name, position));
    }
    // Taken from the copy, because change_field looks the field up again and hands over the live
    // description.
    const std::string on = field.options[position].first;
    return change_field(cx, args, [&](FieldSnapshot& target) {
        if (check) {
            // Replaces the whole list, so checking one button of a radio group turns off the one
            // that was on.
            target.values = {on};
        } else if (!target.values.empty() && target.values[0] == on) {
            target.values.clear();
        }
    });
}

bool set_focus(JSContext* cx, JS::CallArgs& args) {
    std::string name;
    if (!captured_text(cx, args, name)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    // Sends the bound name on without looking the field up, unlike the other members.
    state->effect(Effect{Effect::SetFocus{std::move(name)}});
    args.rval().setUndefined();
    return true;
}

// A null set marks a member that scripts can read but not assign.
struct Accessor {
    const char* name;
    JSNative get;
    JSNative set;
};

constexpr Accessor kAccessors[] = {
    {"value", native<get_value>, native<set_value>},
    {"valueAsString", native<get_value_as_string>, nullptr},
    {"defaultValue", native<get_default_value>, nullptr},
    {"type", native<get_type>, nullptr},
    {"name", native<get_name>, nullptr},
    {"readonly", native<get_readonly>, native<set_readonly>},
    {"required", native<get_required>, native<set_required>},
    {"display", native<get_display>, native<set_display>},
    {"hidden", native<get_hidden>, native<set_hidden>},
    {"numItems", native<get_num_items>, nullptr},
    {"charLimit", native<get_char_limit>, nullptr},
    {"exportValues", native<get_export_values>, nullptr},
    {"currentValueIndices", native<get_current_value_indices>, nullptr},
    {"textColor", native<get_text_color>, native<set_text_color>},
    {"fillColor", native<get_fill_color>, native<set_fill_color>},
};

struct FieldMethod {
    const char* name;
    JSNative call;
    unsigned length;
};

constexpr FieldMethod kMethods[] = {
    {"getItemAt", native<get_item_at>, 2},
    {"isBoxChecked", native<is_box_checked>, 1},
    {"checkThisBox", native<check_this_box>, 2},
    {"setFocus", native<set_focus>, 0},
};

}  // namespace

JSObject* make_field_object(JSContext* cx, std::string_view name) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) return nullptr;
    for (const Accessor& accessor : kAccessors) {
        JS::RootedObject getter(cx, closure(cx, accessor.get, 0, accessor.name, name));
        if (!getter) return nullptr;
        // Stays null for a read-only member, which is then defined with a getter alone: assigning
        // to it is ignored in sloppy code and throws in strict code.
        JS::RootedObject setter(cx);
        if (accessor.set) {
            setter = closure(cx, accessor.set, 1, accessor.name, name);
            if (!setter) return nullptr;
        }
        // Accessors are enumerable and the methods below are not, so a for-in loop over a field
        // lists its properties without its functions.
        if (!JS_DefineProperty(cx, object, accessor.name, getter, setter, JSPROP_ENUMERATE)) {
            return nullptr;
        }
    }
    for (const FieldMethod& method : kMethods) {
        // Bound to the name just like the accessors, so a method taken off its object and called
        // alone still acts on the same field.
        JS::RootedObject function(cx, closure(cx, method.call, method.length, method.name, name));
        if (!function) return nullptr;
        JS::RootedValue value(cx, JS::ObjectValue(*function));
        if (!JS_DefineProperty(cx, object, method.name, value, 0)) return nullptr;
    }
    return object;
}

}  // namespace folionix::js
