// The engine reads a JSON text with a stack of its own: each array or object still open holds a
// small vector of its elements, made one by one in blocks far below what the run's bound counts,
// and a text of twenty million brackets holds gigabytes of them in one call that never looks at
// the run's interrupt. The host's JSON.parse measures how deep the text nests before the engine
// reads it and charges that stack to the run for as long as the reading lasts: a text too deep
// for the bound ends the run out of memory before anything is made. The reading itself is the
// engine's own, on the text already converted.
#include "js/host/json_parse.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "js/host/string_slices.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// What the engine holds for each level still open: its vector of elements (with its first
// elements inline) as the C allocator gives it, and the level's entry on its stack.
constexpr std::int64_t kBytesPerLevel = 240;
// Characters read between two looks at the run's stop.
constexpr std::size_t kCharsBetweenLooks = std::size_t{1} << 24;

// The most brackets open at once outside the text's strings; false when the run was told to
// stop meanwhile.
template <typename Char>
bool deepest_nesting(JSContext* cx, const Char* chars, std::size_t length, std::size_t& deepest) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t start = 0; start < length; start += kCharsBetweenLooks) {
        if (run_told_to_stop(cx)) return false;
        const std::size_t end = std::min(length, start + kCharsBetweenLooks);
        for (std::size_t i = start; i < end; ++i) {
            const Char c = chars[i];
            if (in_string) {
                if (c == '\\') ++i;  // an escaped quote does not end the string
                else if (c == '"') in_string = false;
            } else if (c == '"') {
                in_string = true;
            } else if (c == '[' || c == '{') {
                deepest = std::max(deepest, ++depth);
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            }
        }
    }
    return true;
}

bool nesting_of(JSContext* cx, JS::HandleString text, std::size_t& deepest) {
    JSLinearString* linear = JS_EnsureLinearString(cx, text);
    if (!linear) return false;
    // The chars are read without a collection; the looks at the stop do not collect.
    JS::AutoCheckCannotGC no_gc;
    std::size_t length = 0;
    if (JS::StringHasLatin1Chars(JS_FORGET_STRING_LINEARNESS(linear))) {
        const JS::Latin1Char* chars = JS::GetLatin1LinearStringChars(no_gc, linear);
        length = JS::GetLinearStringLength(linear);
        return deepest_nesting(cx, chars, length, deepest);
    }
    const char16_t* chars = JS::GetTwoByteLinearStringChars(no_gc, linear);
    length = JS::GetLinearStringLength(linear);
    return deepest_nesting(cx, chars, length, deepest);
}

bool bounded_json_parse(JSContext* cx, JS::CallArgs& args) {
    JS::RootedString text(cx, JS::ToString(cx, args.get(0)));
    if (!text) return false;
    std::size_t deepest = 0;
    if (!nesting_of(cx, text, deepest)) return false;
    const auto charged = static_cast<std::int64_t>(deepest) * kBytesPerLevel;
    if (!keep_for_run(cx, charged)) return false;
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    JS::RootedValueArray<2> values(cx);
    values[0].setString(text);
    values[1].set(args.get(1));
    const bool parsed = JS::Call(cx, JS::UndefinedHandleValue, function,
                                 JS::HandleValueArray::subarray(values, 0, args.length() > 1 ? 2 : 1),
                                 args.rval());
    keep_for_run(cx, -charged);
    return parsed;
}

}  // namespace

bool install_bounded_json_parse(JSContext* cx) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    JS::RootedValue json(cx);
    if (!global || !JS_GetProperty(cx, global, "JSON", &json)) return false;
    if (!json.isObject()) return true;
    JS::RootedObject object(cx, &json.toObject());
    JS::RootedValue engine(cx);
    if (!JS_GetProperty(cx, object, "parse", &engine)) return false;
    JSFunction* function = ::js::NewFunctionWithReserved(cx, native<bounded_json_parse>, 2, 0,
                                                         "parse");
    if (!function) return false;
    JS::RootedObject replacement(cx, JS_GetFunctionObject(function));
    ::js::SetFunctionNativeReserved(replacement, kEngineFunctionSlot, engine);
    JS::RootedValue value(cx, JS::ObjectValue(*replacement));
    return define_value(cx, object, "parse", value, kWritableConfigurable);
}

}  // namespace folionix::js
