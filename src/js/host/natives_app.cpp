// app, console and color: natives record what was asked; nothing talks to the user or the
// network while a script runs.
#include "js/host/natives.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// Builds the app, console and color objects that scripts see and answers the calls made through
// the first two. A native that asks something of the host converts its argument first, then
// borrows the host state for writing and leaves the request there as an alert, an effect or a
// change to the console. The natives write their result to rval and return true; false means that
// a conversion, an allocation or the borrow failed, and it goes straight up to the caller. The
// make functions return null at the first step that fails, so a half-filled object is not handed
// out.
bool app_alert(JSContext* cx, JS::CallArgs& args) {
    std::string message;
    if (!message_arg(cx, args, "cMsg", message)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    state->alert(message);
    // A script that branches on the button pressed gets 1 at once, whatever buttons it asked for,
    // because no answer is waited for.
    args.rval().setInt32(1);
    return true;
}

bool app_beep(JSContext* cx, JS::CallArgs& args) {
    HostBorrow state(cx, true);
    if (!state) return false;
    state->effect(Effect{Effect::Beep{}});
    args.rval().setUndefined();
    return true;
}

// Reads nothing but the URL: a second argument, which the declared length of 2 announces, has no
// influence on the effect.
bool app_launch_url(JSContext* cx, JS::CallArgs& args) {
    std::string url;
    if (!message_arg(cx, args, "cURL", url)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    state->effect(Effect{Effect::OpenUrl{std::move(url)}});
    args.rval().setUndefined();
    return true;
}

// Timers never fire: the handle is an empty object.
bool timer_handle(JSContext* cx, JS::CallArgs& args) {
    JSObject* handle = JS_NewPlainObject(cx);
    if (!handle) return false;
    args.rval().setObject(*handle);
    return true;
}

bool console_println(JSContext* cx, JS::CallArgs& args) {
    std::string line;
    // get(0) gives undefined when the script passed nothing, so a bare println() does not read
    // past the arguments.
    JS::RootedValue first(cx, args.get(0));
    if (!to_text(cx, first, line)) return false;
    HostBorrow state(cx, true);
    if (!state) return false;
    state->println(line);
    args.rval().setUndefined();
    return true;
}

bool console_clear(JSContext* cx, JS::CallArgs& args) {
    HostBorrow state(cx, true);
    if (!state) return false;
    // Acts on the stored console directly instead of recording an effect.
    state->console.clear();
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool answers_null(JSContext*, JS::CallArgs& args) {
    args.rval().setNull();
    return true;
}

bool answers_undefined(JSContext*, JS::CallArgs& args) {
    args.rval().setUndefined();
    return true;
}

JSObject* object_with(JSContext* cx, std::initializer_list<Method> methods) {
    // Rooted because defining a function can allocate, and a collection during the loop could
    // otherwise free or move the object.
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) return nullptr;
    for (const Method& method : methods) {
        if (!JS_DefineFunction(cx, object, method.name, method.call, method.length, 0)) {
            return nullptr;
        }
    }
    return object;
}

// Members without a host effect share the stock answers: response gives null, and the two clear
// functions give undefined, since a timer handle names nothing that could be stopped.
JSObject* make_app_object(JSContext* cx) {
    JS::RootedObject app(cx, object_with(cx, {
                                                 {"alert", native<app_alert>, 1},
                                                 {"beep", native<app_beep>, 0},
                                                 {"response", native<answers_null>, 1},
                                                 {"launchURL", native<app_launch_url>, 2},
                                                 {"setTimeOut", native<timer_handle>, 2},
                                                 {"setInterval", native<timer_handle>, 2},
                                                 {"clearTimeOut", native<answers_undefined>, 1},
                                                 {"clearInterval", native<answers_undefined>, 1},
                                             }));
    if (!app) return nullptr;
    // Constant values, so a script that tests the viewer or its platform takes the same branch on
    // every machine.
    if (!define_string(cx, app, "viewerType", "Exchange-Pro", kFrozen) ||
        !define_string(cx, app, "viewerVariation", "Full", kFrozen) ||
        !define_number(cx, app, "viewerVersion", 24, kFrozen) ||
        !define_number(cx, app, "formsVersion", 24, kFrozen) ||
        !define_string(cx, app, "platform", "WIN", kFrozen) ||
        !define_string(cx, app, "language", "ENU", kFrozen)) {
        return nullptr;
    }
    return app;
}

JSObject* make_console_object(JSContext* cx) {
    return object_with(cx, {
                               {"println", native<console_println>, 1},
                               {"show", native<answers_undefined>, 0},
                               {"hide", native<answers_undefined>, 0},
                               {"clear", native<console_clear>, 0},
                           });
}

// Turns each table row into an array with the colour space first and the components after it: red
// becomes ["RGB", 1, 0, 0] and transparent just ["T"].
JSObject* make_color_object(JSContext* cx) {
    struct Colour {
        const char* name;
        const char* space;
        std::initializer_list<double> components;
    };
    const Colour colours[] = {
        {"transparent", "T", {}},          {"black", "G", {0}},
        {"white", "G", {1}},               {"red", "RGB", {1, 0, 0}},
        {"green", "RGB", {0, 1, 0}},       {"blue", "RGB", {0, 0, 1}},
        {"cyan", "CMYK", {1, 0, 0, 0}},    {"magenta", "CMYK", {0, 1, 0, 0}},
        {"yellow", "CMYK", {0, 0, 1, 0}},  {"dkGray", "G", {0.25}},
        {"gray", "G", {0.5}},              {"ltGray", "G", {0.75}},
    };
    JS::RootedObject color(cx, JS_NewPlainObject(cx));
    if (!color) return nullptr;
    for (const Colour& colour : colours) {
        JS::RootedObject array(cx, JS::NewArrayObject(cx, colour.components.size() + 1));
        if (!array) return nullptr;
        JS::RootedValue item(cx);
        if (!set_string(cx, &item, colour.space) || !JS_SetElement(cx, array, 0, item)) {
            return nullptr;
        }
        // Slot 0 holds the space name, which is also why the array is made one longer than the
        // components.
        uint32_t index = 1;
        for (const double component : colour.components) {
            item.setNumber(component);
            if (!JS_SetElement(cx, array, index++, item)) return nullptr;
        }
        JS::RootedValue value(cx, JS::ObjectValue(*array));
        if (!define_value(cx, color, colour.name, value, kOpen)) return nullptr;
    }
    return color;
}

}  // namespace folionix::js
