#pragma once

#include <initializer_list>
#include <string_view>

#include "js/host/jsapi.hpp"

namespace folionix::js {

// A new field object for a full name; its members look the field up by that name on every use.
JSObject* make_field_object(JSContext* cx, std::string_view name);

// The global document functions and accessors (getField, pageNum, ...).
bool install_document_functions(JSContext* cx, JS::HandleObject global);
JSObject* make_app_object(JSContext* cx);
JSObject* make_console_object(JSContext* cx);
JSObject* make_color_object(JSContext* cx);
JSObject* make_util_object(JSContext* cx);

// Natives that ignore their arguments.
bool answers_null(JSContext* cx, JS::CallArgs& args);
bool answers_undefined(JSContext* cx, JS::CallArgs& args);

// A plain object with these methods (writable, configurable, not enumerable).
struct Method {
    const char* name;
    JSNative call;
    unsigned length;
};
JSObject* object_with(JSContext* cx, std::initializer_list<Method> methods);

}  // namespace folionix::js
