#pragma once

// What the host's bounded string searches do with a pattern that is an object before they take
// it as a text, in the engine's order: a regular expression, or any object with its own way of
// splitting or replacing, does the call its way (the engine looks at the interrupt there, in its
// matching and between matches); any other object is made a text, which is searched in slices
// like any text.
#include "js/host/jsapi.hpp"

namespace folionix::js {

// Whether the value counts as a regular expression: its Symbol.match when it has one, else
// whether it is one.
bool is_reg_exp(JSContext* cx, JS::HandleValue value, bool& answer);

// Calls the first argument's method of this symbol (Symbol.split, Symbol.replace) on the
// string's `this` and the second argument, as the engine would, and sets `done`; leaves `done`
// false when the object has none, so that the pattern is to be taken as a text. A method that
// cannot be called goes to the engine, for its own error.
bool call_pattern_method(JSContext* cx, JS::CallArgs& args, JS::SymbolCode symbol, bool& done);

}  // namespace folionix::js
