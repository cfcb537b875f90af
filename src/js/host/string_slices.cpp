/*
 * Splits a long string search into calls of the engine's own search over overlapping slices, and
 * checks for an interrupt between them. Callers first ask whether the product of places and
 * pattern length is over the budget. If not, the call is forwarded to the engine function kept in
 * the callee's reserved slot; otherwise a forward or backward loop runs the slices and turns a
 * slice's answer into an index of the whole text.
 */
#include "js/host/string_slices.hpp"

#include <algorithm>
#include <cstdint>

namespace folionix::js {
namespace {

// Character comparisons of one slice at most: some tens of milliseconds.
constexpr double kSliceComparisons = static_cast<double>(std::uint64_t{1} << 26);

// The budget divided by the pattern length: 1000 characters give 67108864 / 1000 = 67108 places.
// An empty pattern counts as one character, so nothing is divided by zero.
std::size_t places_per_slice(std::size_t pattern_length) {
    const double places =
        kSliceComparisons / static_cast<double>(std::max<std::size_t>(1, pattern_length));
    // A pattern longer than the budget would truncate to 0, and the forward loop would then never
    // advance.
    return std::max<std::size_t>(1, static_cast<std::size_t>(places));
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
    // The index counts from the slice's start, so callers add that start; -1 means no match.
    found = result.toNumber();
    return true;
}

}  // namespace

// Multiplied as doubles, since the product could overflow an integer. A product equal to the
// budget still counts as cheap.
bool dear_search(std::size_t places, std::size_t pattern_length) {
    return static_cast<double>(places) * static_cast<double>(pattern_length) > kSliceComparisons;
}

JS::Value callee_slot(const JS::CallArgs& args, std::size_t slot) {
    return ::js::GetFunctionNativeReserved(&args.callee(), slot);
}

bool call_engine_as_given(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    JS::RootedValue self(cx, args.thisv());
    JS::RootedValueVector values(cx);
    // Forwards exactly the arguments given, so the engine sees the same count.
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!values.append(args[i])) return false;
    }
    return JS::Call(cx, self, function, JS::HandleValueArray(values), args.rval());
}

bool call_engine_on(JSContext* cx, const JS::CallArgs& args, JS::HandleString text,
                    JS::HandleString pattern, JS::HandleValue second) {
    JS::RootedValue pattern_value(cx, JS::StringValue(pattern));
    return call_engine_on(cx, args, text, pattern_value, second);
}

// The pattern stays a value here so that includes can pass on a regular expression unconverted.
bool call_engine_on(JSContext* cx, const JS::CallArgs& args, JS::HandleString text,
                    JS::HandleValue pattern, JS::HandleValue second) {
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    JS::RootedValue self(cx, JS::StringValue(text));
    JS::RootedValueArray<2> values(cx);
    values[0].set(pattern);
    values[1].set(second);
    return JS::Call(cx, self, function, values, args.rval());
}

bool sliced_index_of(JSContext* cx, JS::HandleValue index_of, JS::HandleString text,
                     JS::HandleString pattern, std::size_t from, double& found) {
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    const std::size_t places = places_per_slice(pattern_length);
    found = -1;
    // The length test comes first because the unsigned subtraction would wrap for a pattern longer
    // than the text.
    for (std::size_t start = from; pattern_length <= length && start <= length - pattern_length;
         start += places) {
        // Neighbouring slices share pattern_length - 1 characters, so a match across a cut is not
        // lost. With 1000 characters, the first slice from 0 ends at 68107 and the next starts at
        // 67108.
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

bool sliced_last_index_of(JSContext* cx, JS::HandleValue last_index_of, JS::HandleString text,
                          JS::HandleString pattern, std::size_t upto, double& found) {
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    found = -1;
    if (pattern_length > length) return true;
    const std::size_t places = places_per_slice(pattern_length);
    // The last place where the whole pattern still fits.
    std::size_t high = std::min(upto, length - pattern_length);
    for (;;) {
        // Slices cover the places low to high, both included, from the end backwards, so the first
        // hit is the last match.
        const std::size_t low = high >= places - 1 ? high - (places - 1) : 0;
        double in_slice = -1;
        if (!search_slice(cx, last_index_of, text, pattern, low, high - low + pattern_length,
                          in_slice))
            return false;
        if (in_slice >= 0) {
            found = static_cast<double>(low) + in_slice;
            return true;
        }
        // Tested before the step down, as low - 1 would wrap at 0.
        if (low == 0) return true;
        high = low - 1;
        if (!JS_CheckForInterrupt(cx)) return false;
    }
}

}  // namespace folionix::js
