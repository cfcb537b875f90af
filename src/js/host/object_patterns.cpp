#include "js/host/object_patterns.hpp"

#include "js/host/string_slices.hpp"

namespace folionix::js {
namespace {

bool symbol_property(JSContext* cx, JS::HandleObject object, JS::SymbolCode symbol,
                     JS::MutableHandleValue out) {
    JS::RootedId id(cx, JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, symbol)));
    return JS_GetPropertyById(cx, object, id, out);
}

}  // namespace

bool is_reg_exp(JSContext* cx, JS::HandleValue value, bool& answer) {
    answer = false;
    if (!value.isObject()) return true;
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue matcher(cx);
    if (!symbol_property(cx, object, JS::SymbolCode::match, &matcher)) return false;
    if (!matcher.isUndefined()) {
        answer = JS::ToBoolean(matcher);
        return true;
    }
    return JS::ObjectIsRegExp(cx, object, &answer);
}

bool call_pattern_method(JSContext* cx, JS::CallArgs& args, JS::SymbolCode symbol, bool& done) {
    done = false;
    JS::RootedValue pattern(cx, args.get(0));
    JS::RootedObject object(cx, &pattern.toObject());
    JS::RootedValue method(cx);
    if (!symbol_property(cx, object, symbol, &method)) return false;
    if (method.isNullOrUndefined()) return true;
    done = true;
    if (!method.isObject() || !JS::IsCallable(&method.toObject()))
        return call_engine_as_given(cx, args);
    JS::RootedValueArray<2> values(cx);
    values[0].set(args.thisv());
    values[1].set(args.get(1));
    return JS::Call(cx, pattern, method, values, args.rval());
}

}  // namespace folionix::js
