/*
 * Builds the objects that scripts find as globals and defines them on the run's global, the event
 * last. Run state is copied out under a short borrow before objects are made from it. The makers
 * return raw pointers, null on failure, which are rooted as soon as they arrive; the first failure
 * ends the installation and is passed up as false.
 */
#include "js/host/install.hpp"

#include "base/white_space.hpp"

#include "js/host/natives.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// An Author entry holds a document's several authors apart by semicolons ("Ann Lee; Bo Chan"),
// the way a list of authors is written into that one text; a comma stays inside a name
// ("Lee, Ann").
std::vector<std::string> author_list(std::string_view entry) {
    return base::trimmed_pieces(entry, ';');
}

JSObject* make_info_object(JSContext* cx) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> listed;
    {
        // The entries and authors are copied so that the borrow ends with this block and is not
        // held while the engine makes objects below.
        HostBorrow state(cx, false);
        if (!state) return nullptr;
        entries = state->info;
        listed = state->authors;
    }
    // Rooted, because each string and array made below can start a collection.
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info) return nullptr;
    JS::RootedValue text(cx);
    for (const auto& [name, value] : entries) {
        if (!set_string(cx, &text, value)) return nullptr;
        JS::RootedString key(cx, new_string(cx, name));
        if (!key) return nullptr;
        // An entry's name is text from the document, so it goes through an id, which also handles
        // a name that reads as an array index, such as "12".
        JS::RootedId id(cx);
        if (!JS_StringToId(cx, key, &id) || !JS_DefinePropertyById(cx, info, id, text, kOpen)) {
            return nullptr;
        }
    }
    // Scripts written for other readers ask for `info.authors` and treat it as a list
    // (`info.authors.join(", ")`): the XMP metadata's list where it has one, which keeps each
    // name whole, else the authors of the Author entry, empty without one.
    bool has_authors = false;
    std::vector<std::string> authors;
    for (const auto& [name, value] : entries) {
        // An entry named exactly "authors" already stands on the object from the loop above, so no
        // list is put over it. The comparison is case-sensitive, and of several Author entries the
        // last one counts.
        if (name == "authors") has_authors = true;
        if (name == "Author") authors = author_list(value);
    }
    // Moving is fine here, as the local copy is not read again.
    if (!listed.empty()) authors = std::move(listed);
    if (!has_authors) {
        // The array is made even for zero authors, so that join gives an empty text instead of
        // failing on undefined.
        JS::RootedObject list(cx, JS::NewArrayObject(cx, authors.size()));
        if (!list) return nullptr;
        JS::RootedValue item(cx);
        for (std::size_t i = 0; i < authors.size(); ++i) {
            if (!set_string(cx, &item, authors[i]) ||
                !JS_SetElement(cx, list, static_cast<uint32_t>(i), item)) {
                return nullptr;
            }
        }
        JS::RootedValue value(cx, JS::ObjectValue(*list));
        if (!define_value(cx, info, "authors", value, kOpen)) return nullptr;
    }
    return info;
}

JSObject* make_display_object(JSContext* cx) {
    JS::RootedObject display(cx, JS_NewPlainObject(cx));
    if (!display) return nullptr;
    // A name's place is its value: visible is 0, hidden 1, noPrint 2 and noView 3. Reordering the
    // list changes what scripts read, and the loop's bound must follow its length.
    const char* names[] = {"visible", "hidden", "noPrint", "noView"};
    for (int i = 0; i < 4; ++i) {
        if (!define_number(cx, display, names[i], i, kFrozen)) return nullptr;
    }
    return display;
}

// Takes a maker's result directly, so a null ends the installation here with the maker's failure.
// The raw pointer is put into a rooted value before define_value can allocate.
bool define_object(JSContext* cx, JS::HandleObject global, const char* name, JSObject* made) {
    if (!made) return false;
    JS::RootedValue value(cx, JS::ObjectValue(*made));
    return define_value(cx, global, name, value, kConfigurableOnly);
}

JSObject* make_event_object(JSContext* cx, const Event& event) {
    // Stays null for an event without a target, whose targetName is then the empty text.
    JS::RootedValue target(cx, JS::NullValue());
    if (event.target) {
        JSObject* field = make_field_object(cx, *event.target);
        if (!field) return nullptr;
        // Stored in the rooted value before the event object is made, since that allocation could
        // collect or move the field object.
        target.setObject(*field);
    }
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) return nullptr;
    JS::RootedValue flag(cx, JS::BooleanValue(event.will_commit));
    JS::RootedValue yes(cx, JS::TrueValue());
    JS::RootedValue no(cx, JS::FalseValue());
    // The chain stops at the first definition that fails. rc starts as true, so an event counts as
    // accepted unless a script changes it, and changeEx falls back to change when the event
    // carries none of its own.
    const bool ok = define_string(cx, object, "name", event.name, kOpen) &&
                    define_string(cx, object, "type", event.type, kOpen) &&
                    define_string(cx, object, "value", event.value, kOpen) &&
                    define_string(cx, object, "change", event.change, kOpen) &&
                    define_string(cx, object, "changeEx", event.change_ex.value_or(event.change), kOpen) &&
                    define_value(cx, object, "willCommit", flag, kOpen) &&
                    define_value(cx, object, "rc", yes, kOpen) &&
                    define_value(cx, object, "target", target, kOpen) &&
                    define_string(cx, object, "targetName", event.target.value_or(""), kOpen) &&
                    define_number(cx, object, "selStart", 0, kOpen) &&
                    define_number(cx, object, "selEnd", 0, kOpen) &&
                    define_number(cx, object, "commitKey", 0, kOpen) &&
                    define_value(cx, object, "modifier", no, kOpen) &&
                    define_value(cx, object, "shift", no, kOpen);
    // The root ends with this return, so the caller must root the pointer before the engine
    // allocates again.
    return ok ? object.get() : nullptr;
}

}  // namespace

bool install_host(JSContext* cx, JS::HandleObject global, const Event& event,
                  JS::MutableHandleObject event_object) {
    if (!install_document_functions(cx, global)) return false;
    std::uint64_t pages = 0;
    std::string file_name;
    {
        // Only the two plain values are taken here; the borrow must be over before
        // make_info_object below opens its own.
        HostBorrow state(cx, false);
        if (!state) return false;
        pages = state->page_count;
        file_name = state->file_name;
    }
    // The order is fixed by the short-circuit: each maker runs only once the definition before it
    // has succeeded. The page count becomes a double, exact up to 2 to the 53rd.
    if (!define_number(cx, global, "numPages", static_cast<double>(pages), kConfigurableOnly) ||
        !define_string(cx, global, "documentFileName", file_name, kConfigurableOnly) ||
        !define_object(cx, global, "info", make_info_object(cx)) ||
        !define_object(cx, global, "app", make_app_object(cx)) ||
        !define_object(cx, global, "util", make_util_object(cx)) ||
        !define_object(cx, global, "console", make_console_object(cx)) ||
        !define_object(cx, global, "display", make_display_object(cx)) ||
        !define_object(cx, global, "color", make_color_object(cx))) {
        return false;
    }
    // Goes straight into the caller's rooted handle, and is checked for null there before it is
    // dereferenced.
    event_object.set(make_event_object(cx, event));
    if (!event_object) return false;
    // The global property and the caller's handle hold the same object, so a script's event.rc =
    // false is seen by the caller when it reads rc afterwards.
    JS::RootedValue value(cx, JS::ObjectValue(*event_object));
    return define_value(cx, global, "event", value, kOpen);
}

}  // namespace folionix::js
