/*
 * Replaces Array.prototype.join and JSON.stringify of the current realm by natives that keep the
 * engine's function in a reserved slot. A script's call reaches such a native, which passes its
 * this value and arguments on through call_uncounted, where the script's frames are hidden. While
 * they are hidden, in_uncounted_call finds no scripted caller and answers true. Installation has
 * to come before script code runs, since a script holding the earlier function would still call it
 * directly.
 */
#include "js/host/uncounted_built_ins.hpp"

#include "js/host/string_slices.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

bool uncounted_engine_function(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    // The arguments already lie where the garbage collector traces them, so they are passed in
    // place without being rooted again.
    const JS::HandleValueArray values =
        JS::HandleValueArray::fromMarkedLocation(args.length(), args.array());
    return call_uncounted(cx, args.thisv(), function, values, args.rval());
}

// Replaces the method `name` of `holder` by a function that calls the engine's uncounted.
bool replace_method(JSContext* cx, JS::HandleObject holder, const char* name, unsigned length) {
    JS::RootedValue engine(cx);
    if (!JS_GetProperty(cx, holder, name, &engine)) return false;
    // A holder without a callable of this name is left as it is, which counts as success.
    if (!engine.isObject() || !JS::IsCallable(&engine.toObject())) return true;
    JSFunction* function =
        ::js::NewFunctionWithReserved(cx, native<uncounted_engine_function>, length, 0, name);
    if (!function) return false;
    JS::RootedObject replacement(cx, JS_GetFunctionObject(function));
    ::js::SetFunctionNativeReserved(replacement, kEngineFunctionSlot, engine);
    JS::RootedValue value(cx, JS::ObjectValue(*replacement));
    // Writable and configurable but not enumerable, like the standard methods, so a for-in loop
    // over an array does not list join.
    return define_value(cx, holder, name, value, kWritableConfigurable);
}

// The object a global's property holds, or null (nothing pending) when it holds none.
bool object_at(JSContext* cx, JS::HandleObject from, const char* name,
               JS::MutableHandleObject out) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, from, name, &value)) return false;
    out.set(value.isObject() ? &value.toObject() : nullptr);
    return true;
}

}  // namespace

bool call_uncounted(JSContext* cx, JS::HandleValue self, JS::HandleValue function,
                    const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    // The mark is on the script's activation: a call back into script code enters a new one.
    JS::AutoHideScriptedCaller hidden(cx);
    return JS::Call(cx, self, function, args, result);
}

bool in_uncounted_call(JSContext* cx) { return !JS::DescribeScriptedCaller(cx); }

bool install_uncounted_built_ins(JSContext* cx) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    if (!global) return false;
    JS::RootedObject array(cx);
    JS::RootedObject prototype(cx);
    JS::RootedObject json(cx);
    // A missing Array leaves prototype null, and the matching replacement below is skipped without
    // failing.
    if (!object_at(cx, global, "Array", &array) ||
        (array && !object_at(cx, array, "prototype", &prototype)) ||
        !object_at(cx, global, "JSON", &json))
        return false;
    return (!prototype || replace_method(cx, prototype, "join", 1)) &&
           (!json || replace_method(cx, json, "stringify", 3));
}

}  // namespace folionix::js
