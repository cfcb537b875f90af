#pragma once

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

}  // namespace folionix::js
