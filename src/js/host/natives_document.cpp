// The global object stands for the document: its field lookups, page number and the actions a
// script may ask of it.
#include <cmath>
#include <limits>

#include "js/host/natives.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// A script number as an unsigned index: NaN and negatives give 0, fractions are cut, too large
// saturates.
std::uint64_t index_of(double number) {
    // NaN needs its own test, since NaN <= 0 is false and casting it to an integer is undefined.
    if (std::isnan(number) || number <= 0) return 0;
    // The bound is 2^64, the first double past the range. The largest 64-bit value has no exact
    // double, and casting anything from 2^64 up is undefined, so this comes before the cast. 3.9
    // passes and gives 3.
    if (number >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(number);
}

bool get_field(JSContext* cx, JS::CallArgs& args) {
    std::string name;
    JS::RootedValue first(cx, args.get(0));
    if (!to_text(cx, first, name)) return false;
    // Holds a copy of the name, because the borrow ends with the block below, before
    // make_field_object allocates in the engine.
    std::optional<std::string> found;
    {
        HostBorrow state(cx, false);
        if (!state) return false;
        for (const FieldSnapshot& field : state->fields) {
            if (field.name == name) {
                found = field.name;
                break;
            }
        }
        // An exact name wins over a group wherever it stands in the list, hence two separate
        // passes.
        if (!found) {
            // The dot keeps "total" from matching "totals". With fields "total.net" and
            // "total.tax", asking for "total" finds "total.net", the first of the group in list
            // order.
            const std::string group = name + ".";
            for (const FieldSnapshot& field : state->fields) {
                if (field.name.starts_with(group)) {
                    found = field.name;
                    break;
                }
            }
        }
    }
    // An unknown name is no error: the script gets null and can test for it.
    if (!found) {
        args.rval().setNull();
        return true;
    }
    // The object is bound to the name that was found, not the one asked for, so an object for a
    // group stands for that one member.
    JSObject* object = make_field_object(cx, *found);
    if (!object) return false;
    args.rval().setObject(*object);
    return true;
}

bool get_nth_field_name(JSContext* cx, JS::CallArgs& args) {
    double number = 0;
    JS::RootedValue first(cx, args.get(0));
    if (!to_number(cx, first, number)) return false;
    const std::uint64_t index = index_of(number);
    std::optional<std::string> name;
    {
        HostBorrow state(cx, false);
        if (!state) return false;
        // With three fields, 2.7 gives the third name and 3 gives null. Negatives and NaN have
        // become 0 by now and give the first name.
        if (index < state->fields.size()) name = state->fields[index].name;
    }
    if (!name) {
        args.rval().setNull();
        return true;
    }
    return set_string(cx, args.rval(), *name);
}

bool num_fields(JSContext* cx, JS::CallArgs& args) {
    HostBorrow state(cx, false);
    if (!state) return false;
    args.rval().setNumber(static_cast<double>(state->fields.size()));
    return true;
}

bool page_num_get(JSContext* cx, JS::CallArgs& args) {
    HostBorrow state(cx, false);
    if (!state) return false;
    args.rval().setNumber(static_cast<double>(state->current_page));
    return true;
}

bool page_num_set(JSContext* cx, JS::CallArgs& args) {
    double number = 0;
    JS::RootedValue value(cx, args.get(0));
    // Converted before the borrow, since turning an object into a number can run script code that
    // calls another native needing the state.
    if (!to_number(cx, value, number)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    // Pages count from 0. Without the test, a document of no pages would wrap round to the largest
    // index and let any page through.
    const std::uint64_t last = state->page_count == 0 ? 0 : state->page_count - 1;
    // With 5 pages, 9 becomes 4 and -2 becomes 0. The state is updated as well as the effect
    // recorded, so reading pageNum straight afterwards gives the new page.
    state->current_page = std::min(index_of(number), last);
    state->effect(Effect{Effect::GoToPage{state->current_page}});
    args.rval().setUndefined();
    return true;
}

bool reset_form(JSContext* cx, JS::CallArgs& args) {
    std::vector<std::string> names;
    JS::RootedValue first(cx, args.get(0));
    if (!to_text_list(cx, first, names)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    // The names go on as the script gave them; they are not compared with the known fields here.
    state->effect(Effect{Effect::ResetFields{std::move(names)}});
    args.rval().setUndefined();
    return true;
}

bool print(JSContext* cx, JS::CallArgs& args) {
    HostBorrow state(cx, true);
    if (!state) return false;
    state->effect(Effect{Effect::Print{}});
    args.rval().setUndefined();
    return true;
}

// Takes the address either from the cURL property of an object or from the argument itself as
// text, so submitForm("x") and submitForm({cURL: "x"}) record the same effect.
bool submit_form(JSContext* cx, JS::CallArgs& args) {
    std::string url;
    JS::RootedValue first(cx, args.get(0));
    bool from_property = false;
    if (first.isObject()) {
        JS::RootedObject object(cx, &first.toObject());
        bool is_array = false;
        if (!JS::IsArrayObject(cx, object, &is_array)) return false;
        // An array is an object too, but it is turned into text as a whole further down instead of
        // being asked for cURL.
        if (!is_array) {
            JS::RootedValue named(cx);
            // Reading a property can run a script's getter, so this too happens before the state
            // is borrowed.
            if (!JS_GetProperty(cx, object, "cURL", &named) || !to_text(cx, named, url)) {
                return false;
            }
            from_property = true;
        }
    }
    if (!from_property && !to_text(cx, first, url)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    state->effect(Effect{Effect::SubmitForm{std::move(url)}});
    args.rval().setUndefined();
    return true;
}

// Lets a script that calls one of these functions carry on, where a missing function would stop it
// with a TypeError.
bool does_nothing(JSContext*, JS::CallArgs& args) {
    args.rval().setUndefined();
    return true;
}

// Makes the function behind a global accessor; null tells the caller that the engine could not
// create it.
JSObject* nameless(JSContext* cx, JSNative call, unsigned length) {
    JSFunction* function = JS_NewFunction(cx, call, length, 0, "");
    return function ? JS_GetFunctionObject(function) : nullptr;
}

}  // namespace

bool install_document_functions(JSContext* cx, JS::HandleObject global) {
    struct Entry {
        const char* name;
        JSNative call;
        unsigned length;
    };
    static constexpr Entry kFunctions[] = {
        {"getField", native<get_field>, 1},
        {"getNthFieldName", native<get_nth_field_name>, 1},
        {"resetForm", native<reset_form>, 1},
        {"print", native<print>, 1},
        {"submitForm", native<submit_form>, 1},
        {"mailDoc", native<does_nothing>, 1},
        {"calculateNow", native<does_nothing>, 0},
        {"syncAnnotScan", native<does_nothing>, 0},
        {"dirty", native<does_nothing>, 0},
    };
    for (const Entry& entry : kFunctions) {
        if (!JS_DefineFunction(cx, global, entry.name, entry.call, entry.length, 0)) return false;
    }
    JS::RootedObject count(cx, nameless(cx, native<num_fields>, 0));
    JS::RootedObject page_get(cx, nameless(cx, native<page_num_get>, 0));
    JS::RootedObject page_set(cx, nameless(cx, native<page_num_set>, 1));
    if (!count || !page_get || !page_set) return false;
    // Permanent, so a script can neither delete nor redefine them. numFields has no setter, so
    // assigning to it cannot change the count.
    return JS_DefineProperty(cx, global, "numFields", count, nullptr, JSPROP_PERMANENT) &&
           JS_DefineProperty(cx, global, "pageNum", page_get, page_set, JSPROP_PERMANENT);
}

}  // namespace folionix::js
