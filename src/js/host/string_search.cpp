// The engine searches one string for another in a single step that never looks at the run's
// interrupt nor allocates: it compares the pattern at each place of the text in turn, so a long
// text searched for a long pattern that nearly matches everywhere takes minutes or hours in one
// call, and a stop cannot end it. The host's versions convert their arguments in the engine's
// order and hand a search that is cheap to the engine's own function, as it stands; a dear one
// becomes a series of the engine's searches over slices of the text, each trying a bounded
// number of places, with the interrupt looked at between them.
#include "js/host/string_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// Character comparisons of one slice at most: some tens of milliseconds.
constexpr double kSliceComparisons = static_cast<double>(std::uint64_t{1} << 26);
// How many pieces a split makes between two looks at the interrupt.
constexpr std::uint32_t kPiecesBetweenLooks = 4096;

// The callee's slots: the engine's function it stands for, and the engine's search it slices.
constexpr std::size_t kEngineSlot = 0;
constexpr std::size_t kSearchSlot = 1;

bool dear_search(std::size_t places, std::size_t pattern_length) {
    return static_cast<double>(places) * static_cast<double>(pattern_length) > kSliceComparisons;
}

std::size_t places_per_slice(std::size_t pattern_length) {
    const double places = kSliceComparisons / static_cast<double>(std::max<std::size_t>(1, pattern_length));
    return std::max<std::size_t>(1, static_cast<std::size_t>(places));
}

// A position argument made an integer within [0, length]; NaN is `nan_as`.
std::size_t clamped_position(double position, std::size_t length, double nan_as) {
    if (std::isnan(position)) position = nan_as;
    position = std::trunc(position);
    if (position <= 0) return 0;
    if (position >= static_cast<double>(length)) return length;
    return static_cast<std::size_t>(position);
}

JS::Value slot_of(const JS::CallArgs& args, std::size_t slot) {
    return ::js::GetFunctionNativeReserved(&args.callee(), slot);
}

// The engine's own function on the call as it came: for what needs no bound.
bool as_given(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedValue function(cx, slot_of(args, kEngineSlot));
    JS::RootedValue self(cx, args.thisv());
    JS::RootedValueVector values(cx);
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!values.append(args[i])) return false;
    }
    return JS::Call(cx, self, function, JS::HandleValueArray(values), args.rval());
}

// The engine's own function on converted values, which it converts again without effect.
bool engine_call(JSContext* cx, const JS::CallArgs& args, JS::HandleString text,
                 JS::HandleString pattern, double number) {
    JS::RootedValue function(cx, slot_of(args, kEngineSlot));
    JS::RootedValue self(cx, JS::StringValue(text));
    JS::RootedValueArray<2> values(cx);
    values[0].setString(pattern);
    values[1].setNumber(number);
    return JS::Call(cx, self, function, values, args.rval());
}

// What one slice of the text answers for the pattern: the engine's search over it.
bool search_slice(JSContext* cx, JS::HandleValue search, JS::HandleString text,
                  JS::HandleString pattern, std::size_t start, std::size_t length,
                  double& found) {
    JSString* part = JS_NewDependentString(cx, text, start, length);
    if (!part) return false;
    JS::RootedValue self(cx, JS::StringValue(part));
    JS::RootedValueArray<1> values(cx);
    values[0].setString(pattern);
    JS::RootedValue result(cx);
    if (!JS::Call(cx, self, search, values, &result)) return false;
    found = result.toNumber();
    return true;
}

// The first place at or after `from` where the pattern starts, or -1, with `index_of` the
// engine's indexOf.
bool sliced_index_of(JSContext* cx, JS::HandleValue index_of, JS::HandleString text,
                     JS::HandleString pattern, std::size_t from, double& found) {
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    const std::size_t places = places_per_slice(pattern_length);
    found = -1;
    for (std::size_t start = from; pattern_length <= length && start <= length - pattern_length;
         start += places) {
        const std::size_t end = std::min(length, start + places - 1 + pattern_length);
        double in_slice = -1;
        if (!search_slice(cx, index_of, text, pattern, start, end - start, in_slice)) return false;
        if (in_slice >= 0) {
            found = static_cast<double>(start) + in_slice;
            return true;
        }
        if (!JS_CheckForInterrupt(cx)) return false;
    }
    return true;
}

// The last place at or before `upto` where the pattern starts, or -1, with `last_index_of` the
// engine's lastIndexOf.
bool sliced_last_index_of(JSContext* cx, JS::HandleValue last_index_of, JS::HandleString text,
                          JS::HandleString pattern, std::size_t upto, double& found) {
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    found = -1;
    if (pattern_length > length) return true;
    const std::size_t places = places_per_slice(pattern_length);
    std::size_t high = std::min(upto, length - pattern_length);
    for (;;) {
        const std::size_t low = high >= places - 1 ? high - (places - 1) : 0;
        double in_slice = -1;
        if (!search_slice(cx, last_index_of, text, pattern, low, high - low + pattern_length,
                          in_slice))
            return false;
        if (in_slice >= 0) {
            found = static_cast<double>(low) + in_slice;
            return true;
        }
        if (low == 0) return true;
        high = low - 1;
        if (!JS_CheckForInterrupt(cx)) return false;
    }
}

// `this` and the pattern as strings; false with the failure pending.
bool text_and_pattern(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleString text,
                      JS::MutableHandleString pattern) {
    text.set(JS::ToString(cx, args.thisv()));
    if (!text) return false;
    pattern.set(JS::ToString(cx, args.get(0)));
    return pattern != nullptr;
}

// Calls that convert an object pattern (or reject a regular expression) go to the engine as
// they came: only a search for a text is bounded here.
bool goes_as_given(const JS::CallArgs& args) {
    return args.thisv().isNullOrUndefined() || args.get(0).isObject();
}

bool index_search(JSContext* cx, JS::CallArgs& args, bool answer_found) {
    if (goes_as_given(args)) return as_given(cx, args);
    JS::RootedString text(cx), pattern(cx);
    if (!text_and_pattern(cx, args, &text, &pattern)) return false;
    double position = 0;
    if (!JS::ToNumber(cx, args.get(1), &position)) return false;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t from = clamped_position(position, length, 0);
    if (!dear_search(length - from, JS_GetStringLength(pattern)))
        return engine_call(cx, args, text, pattern, static_cast<double>(from));
    JS::RootedValue index_of(cx, slot_of(args, kSearchSlot));
    double found = -1;
    if (!sliced_index_of(cx, index_of, text, pattern, from, found)) return false;
    if (answer_found) args.rval().setBoolean(found >= 0);
    else args.rval().setNumber(found);
    return true;
}

bool bounded_index_of(JSContext* cx, JS::CallArgs& args) { return index_search(cx, args, false); }

bool bounded_includes(JSContext* cx, JS::CallArgs& args) { return index_search(cx, args, true); }

bool bounded_last_index_of(JSContext* cx, JS::CallArgs& args) {
    if (goes_as_given(args)) return as_given(cx, args);
    JS::RootedString text(cx), pattern(cx);
    if (!text_and_pattern(cx, args, &text, &pattern)) return false;
    double position = 0;
    if (!JS::ToNumber(cx, args.get(1), &position)) return false;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t upto = clamped_position(position, length, INFINITY);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    if (!dear_search(std::min(upto + pattern_length, length), pattern_length))
        return engine_call(cx, args, text, pattern, static_cast<double>(upto));
    JS::RootedValue last_index_of(cx, slot_of(args, kSearchSlot));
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

// A split by a text.
bool bounded_split(JSContext* cx, JS::CallArgs& args) {
    if (goes_as_given(args) || args.get(0).isUndefined()) return as_given(cx, args);
    JS::RootedString text(cx, JS::ToString(cx, args.thisv()));
    if (!text) return false;
    std::uint32_t limit = UINT32_MAX;
    if (!args.get(1).isUndefined() && !JS::ToUint32(cx, args.get(1), &limit)) return false;
    JS::RootedString separator(cx, JS::ToString(cx, args.get(0)));
    if (!separator) return false;
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t separator_length = JS_GetStringLength(separator);
    if (!dear_search(length, separator_length))
        return engine_call(cx, args, text, separator, static_cast<double>(limit));
    // Read before the answer is set: the answer takes the callee's place.
    JS::RootedValue index_of(cx, slot_of(args, kSearchSlot));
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
    const BoundedSearch searches[] = {
        {"indexOf", native<bounded_index_of>, 1, "indexOf"},
        {"includes", native<bounded_includes>, 1, "indexOf"},
        {"lastIndexOf", native<bounded_last_index_of>, 1, "lastIndexOf"},
        {"split", native<bounded_split>, 2, "indexOf"},
    };
    // The engine's functions, all read before the first is replaced.
    JS::RootedValueArray<4> engine(cx);
    JS::RootedValueArray<4> sliced(cx);
    for (std::size_t i = 0; i < 4; ++i) {
        if (!JS_GetProperty(cx, prototype, searches[i].name, engine[i]) ||
            !JS_GetProperty(cx, prototype, searches[i].sliced, sliced[i]))
            return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        JSFunction* function = ::js::NewFunctionWithReserved(cx, searches[i].call,
                                                             searches[i].length, 0,
                                                             searches[i].name);
        if (!function) return false;
        JS::RootedObject object(cx, JS_GetFunctionObject(function));
        ::js::SetFunctionNativeReserved(object, kEngineSlot, engine[i]);
        ::js::SetFunctionNativeReserved(object, kSearchSlot, sliced[i]);
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        if (!define_value(cx, prototype, searches[i].name, value, kWritableConfigurable))
            return false;
    }
    return true;
}

}  // namespace folionix::js
