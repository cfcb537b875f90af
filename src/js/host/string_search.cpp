// The engine searches one string for another in a single step that never looks at the run's
// interrupt nor allocates: it compares the pattern at each place of the text in turn, so a long
// text searched for a long pattern that nearly matches everywhere takes minutes or hours in one
// call, and a stop cannot end it. The host's versions convert their arguments in the engine's
// order, a pattern that is an object among them (object_patterns.hpp), and hand a search that
// is cheap to the engine's own function, as it stands; a dear one is done in slices
// (string_slices.hpp).
#include "js/host/string_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "js/host/object_patterns.hpp"
#include "js/host/string_replace.hpp"
#include "js/host/string_slices.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// How many pieces a split makes between two looks at the interrupt.
constexpr std::uint32_t kPiecesBetweenLooks = 4096;

// A position argument made an integer within [0, length]; NaN is `nan_as`.
std::size_t clamped_position(double position, std::size_t length, double nan_as) {
    if (std::isnan(position)) position = nan_as;
    position = std::trunc(position);
    if (position <= 0) return 0;
    if (position >= static_cast<double>(length)) return length;
    return static_cast<std::size_t>(position);
}

// `this` and the pattern as strings; false with the failure pending.
bool text_and_pattern(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleString text,
                      JS::MutableHandleString pattern) {
    text.set(JS::ToString(cx, args.thisv()));
    if (!text) return false;
    pattern.set(JS::ToString(cx, args.get(0)));
    return pattern != nullptr;
}

// A call on null or undefined goes to the engine as it came, for its own error.
bool goes_as_given(const JS::CallArgs& args) { return args.thisv().isNullOrUndefined(); }

bool index_search(JSContext* cx, JS::CallArgs& args, bool answer_found) {
    if (goes_as_given(args)) return call_engine_as_given(cx, args);
    JS::RootedString text(cx, JS::ToString(cx, args.thisv()));
    if (!text) return false;
    if (answer_found) {
        // includes refuses a regular expression: the engine gives its own error.
        bool reg_exp = false;
        if (!is_reg_exp(cx, args.get(0), reg_exp)) return false;
        if (reg_exp) return call_engine_on(cx, args, text, args.get(0), args.get(1));
    }
    JS::RootedString pattern(cx, JS::ToString(cx, args.get(0)));
    if (!pattern) return false;
    double position = 0;
    if (!JS::ToNumber(cx, args.get(1), &position)) return false;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t from = clamped_position(position, length, 0);
    if (!dear_search(length - from, JS_GetStringLength(pattern))) {
        JS::RootedValue start(cx, JS::NumberValue(static_cast<double>(from)));
        return call_engine_on(cx, args, text, pattern, start);
    }
    JS::RootedValue index_of(cx, callee_slot(args, kSlicedSearchSlot));
    double found = -1;
    if (!sliced_index_of(cx, index_of, text, pattern, from, found)) return false;
    if (answer_found) args.rval().setBoolean(found >= 0);
    else args.rval().setNumber(found);
    return true;
}

bool bounded_index_of(JSContext* cx, JS::CallArgs& args) { return index_search(cx, args, false); }

bool bounded_includes(JSContext* cx, JS::CallArgs& args) { return index_search(cx, args, true); }

bool bounded_last_index_of(JSContext* cx, JS::CallArgs& args) {
    if (goes_as_given(args)) return call_engine_as_given(cx, args);
    JS::RootedString text(cx), pattern(cx);
    if (!text_and_pattern(cx, args, &text, &pattern)) return false;
    double position = 0;
    if (!JS::ToNumber(cx, args.get(1), &position)) return false;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t upto = clamped_position(position, length, INFINITY);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    if (!dear_search(std::min(upto + pattern_length, length), pattern_length)) {
        JS::RootedValue start(cx, JS::NumberValue(static_cast<double>(upto)));
        return call_engine_on(cx, args, text, pattern, start);
    }
    JS::RootedValue last_index_of(cx, callee_slot(args, kSlicedSearchSlot));
    double found = -1;
    if (!sliced_last_index_of(cx, last_index_of, text, pattern, upto, found)) return false;
    args.rval().setNumber(found);
    return true;
}

bool append_piece(JSContext* cx, JS::HandleObject pieces, JS::HandleString text,
                  std::size_t start, std::size_t length, std::uint32_t& count) {
    JSString* piece = JS_NewDependentString(cx, text, start, length);
    if (!piece) return false;
    JS::RootedValue value(cx, JS::StringValue(piece));
    if (!JS_DefineElement(cx, pieces, count, value, JSPROP_ENUMERATE)) return false;
    ++count;
    return count % kPiecesBetweenLooks != 0 || JS_CheckForInterrupt(cx);
}

// The pieces of the text between the separator's occurrences, at most `limit` of them.
bool split_pieces(JSContext* cx, JS::HandleValue index_of, JS::HandleString text,
                  JS::HandleString separator, std::uint32_t limit, JS::HandleObject pieces) {
    if (limit == 0) return true;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t separator_length = JS_GetStringLength(separator);
    std::uint32_t count = 0;
    std::size_t start = 0;
    for (;;) {
        double found = -1;
        if (!sliced_index_of(cx, index_of, text, separator, start, found)) return false;
        if (found < 0) break;
        const auto at = static_cast<std::size_t>(found);
        if (!append_piece(cx, pieces, text, start, at - start, count)) return false;
        if (count == limit) return true;
        start = at + separator_length;
    }
    return append_piece(cx, pieces, text, start, length - start, count);
}

// A split by a text, or by an object without a way of its own.
bool bounded_split(JSContext* cx, JS::CallArgs& args) {
    if (goes_as_given(args) || args.get(0).isUndefined()) return call_engine_as_given(cx, args);
    if (args.get(0).isObject()) {
        bool done = false;
        if (!call_pattern_method(cx, args, JS::SymbolCode::split, done)) return false;
        if (done) return true;
    }
    JS::RootedString text(cx, JS::ToString(cx, args.thisv()));
    if (!text) return false;
    std::uint32_t limit = UINT32_MAX;
    if (!args.get(1).isUndefined() && !JS::ToUint32(cx, args.get(1), &limit)) return false;
    JS::RootedString separator(cx, JS::ToString(cx, args.get(0)));
    if (!separator) return false;
    if (!dear_search(JS_GetStringLength(text), JS_GetStringLength(separator))) {
        JS::RootedValue most(cx, JS::NumberValue(limit));
        return call_engine_on(cx, args, text, separator, most);
    }
    // Read before the answer is set: the answer takes the callee's place.
    JS::RootedValue index_of(cx, callee_slot(args, kSlicedSearchSlot));
    JS::RootedObject pieces(cx, JS::NewArrayObject(cx, 0));
    if (!pieces || !split_pieces(cx, index_of, text, separator, limit, pieces)) return false;
    args.rval().setObject(*pieces);
    return true;
}

struct BoundedSearch {
    const char* name;
    JSNative call;
    unsigned length;
    const char* sliced;  // the engine's search it slices
};

}  // namespace

bool install_bounded_searches(JSContext* cx) {
    JS::RootedObject prototype(cx);
    if (!JS_GetClassPrototype(cx, JSProto_String, &prototype)) return false;
    constexpr std::size_t kCount = 6;
    const BoundedSearch searches[kCount] = {
        {"indexOf", native<bounded_index_of>, 1, "indexOf"},
        {"includes", native<bounded_includes>, 1, "indexOf"},
        {"lastIndexOf", native<bounded_last_index_of>, 1, "lastIndexOf"},
        {"split", native<bounded_split>, 2, "indexOf"},
        {"replace", native<bounded_replace>, 2, "indexOf"},
        {"replaceAll", native<bounded_replace_all>, 2, "indexOf"},
    };
    // The engine's functions, all read before the first is replaced.
    JS::RootedValueArray<kCount> engine(cx);
    JS::RootedValueArray<kCount> sliced(cx);
    for (std::size_t i = 0; i < kCount; ++i) {
        if (!JS_GetProperty(cx, prototype, searches[i].name, engine[i]) ||
            !JS_GetProperty(cx, prototype, searches[i].sliced, sliced[i]))
            return false;
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        JSFunction* function = ::js::NewFunctionWithReserved(cx, searches[i].call,
                                                             searches[i].length, 0,
                                                             searches[i].name);
        if (!function) return false;
        JS::RootedObject object(cx, JS_GetFunctionObject(function));
        ::js::SetFunctionNativeReserved(object, kEngineFunctionSlot, engine[i]);
        ::js::SetFunctionNativeReserved(object, kSlicedSearchSlot, sliced[i]);
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        if (!define_value(cx, prototype, searches[i].name, value, kWritableConfigurable))
            return false;
    }
    return true;
}

}  // namespace folionix::js
