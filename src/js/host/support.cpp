/*
 * Helpers the script host's natives share for moving between C++ values and the engine's. The
 * context's private pointer leads to a RunSlot, where a stop reason, the expired clock and the
 * borrow flags live, while memory is counted in the thread's AllocationAccount. A native that
 * gives false has either left an exception the script may catch, or left none, which ends the
 * script uncatchably. Once the run has ended, failure_text turns the slot's stop reason or the
 * pending exception into the text to report.
 */
#include "js/host/support.hpp"

#include <algorithm>
#include <cstdint>

#include "js/host/engine_allocations.hpp"
#include "js/script_wait.hpp"

#include <fmt/format.h>

namespace folionix::js {

// 2^20 elements. The check comes before the list reserves room, because a script can set an
// array's length to 4294967295 without storing anything in it.
inline constexpr std::size_t kMaxListLength = 1048576;

// The cast is unchecked, so the context's private pointer must hold a RunSlot or null.
RunSlot* run_slot(JSContext* cx) { return static_cast<RunSlot*>(JS_GetContextPrivate(cx)); }

// A stop reason already in the slot is kept. The clock's flag becomes a stop only when there is
// none, so failure_text names the cause that came first.
bool run_told_to_stop(JSContext* cx) {
    RunSlot* slot = run_slot(cx);
    if (slot == nullptr) return false;
    if (slot->stopped != StopReason::None) return true;
    if (!slot->clock_expired.load(std::memory_order_relaxed)) return false;
    slot->stopped = StopReason::Clock;
    return true;
}

namespace {

// One message format, "{0}", raising a TypeError: the engine then fills in the error's stack,
// file and line as for its own errors.
const JSErrorFormatString kTypeError = {"NativeTypeError", "{0}", 1, JSEXN_TYPEERR};

// The error number is ignored because there is one format. Its argument count of 1 stands for the
// single "{0}" that native_error fills.
const JSErrorFormatString* type_error_format(void*, unsigned) { return &kTypeError; }

}  // namespace

// The view need not end in a zero byte and the engine reads a C string, hence the copy.
bool native_error(JSContext* cx, std::string_view message) {
    const std::string text(message);
    JS_ReportErrorNumberUTF8(cx, type_error_format, nullptr, 0, text.c_str());
    return false;
}

// Clearing the exception is what makes the failure uncatchable: false with nothing pending ends
// the script without running its catch blocks.
bool internal_failure(JSContext* cx) {
    if (RunSlot* slot = run_slot(cx)) slot->stopped = StopReason::Internal;
    JS_ClearPendingException(cx);
    return false;
}

// Either one writer or several readers hold the slot at a time. A refused borrow leaves state_
// null, which makes the object test false and its destructor do nothing, so callers must test it
// before use.
HostBorrow::HostBorrow(JSContext* cx, bool write) : write_(write) {
    slot_ = run_slot(cx);
    if (slot_ == nullptr) {
        native_error(cx, "the script host is not set up");
        return;
    }
    if (slot_->writer || (write && slot_->readers > 0)) {
        // Nothing is thrown here, so the script cannot catch the conflict and go on.
        slot_->stopped = StopReason::Internal;
        slot_ = nullptr;
        return;
    }
    if (write) slot_->writer = true;
    else ++slot_->readers;
    state_ = &slot_->state;
}

HostBorrow::~HostBorrow() {
    if (state_ == nullptr) return;
    if (write_) slot_->writer = false;
    else --slot_->readers;
}

// Flattening the string may allocate, so it is rooted first. The length counts UTF-8 bytes and not
// the engine's characters: "é" is one character and two bytes.
bool string_text(JSContext* cx, JSString* string, std::string& out) {
    JS::RootedString rooted(cx, string);
    JSLinearString* linear = JS_EnsureLinearString(cx, rooted);
    if (!linear) return false;
    const std::size_t length = JS::GetDeflatedUTF8StringLength(linear);
    // The copy is made by the program, where the engine's bound does not see it.
    if (const AllocationAccount* account = thread_account(); account && !account->fits(length)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    out.assign(length, '\0');
    JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(out.data(), out.size()));
    return true;
}

// A thread without an account has no bound, and the charge then succeeds at once.
bool keep_for_run(JSContext* cx, std::int64_t bytes) {
    AllocationAccount* account = thread_account();
    if (account == nullptr || account->charge(bytes)) return true;
    JS_ReportOutOfMemory(cx);
    return false;
}

bool charge_handed_over(JSContext* cx, std::uint64_t bytes, std::int64_t& charged) {
    // Clamping before the multiplication keeps the cost within the signed range for any byte
    // count.
    const std::uint64_t most = static_cast<std::uint64_t>(INT64_MAX / kHandedOverCopies);
    const std::int64_t cost = static_cast<std::int64_t>(std::min(bytes, most)) * kHandedOverCopies;
    // Just the difference is charged. If 100 bytes were handed over before, charged is 300; a new
    // value of 40 bytes costs 120, so 180 is given back and charged becomes 120.
    if (!keep_for_run(cx, cost - charged)) return false;
    charged = cost;
    return true;
}

bool to_text(JSContext* cx, JS::HandleValue value, std::string& out) {
    if (value.isNullOrUndefined()) {
        out.clear();
        return true;
    }
    JSString* string = JS::ToString(cx, value);
    return string != nullptr && string_text(cx, string, out);
}

// With property "cMsg", the argument {cMsg: "Hi"} gives "Hi", and an object without that property
// gives the empty text. Arrays and functions go through the engine's string conversion.
bool message_arg(JSContext* cx, const JS::CallArgs& args, const char* property, std::string& out) {
    JS::RootedValue first(cx, args.get(0));
    if (first.isObject()) {
        JS::RootedObject object(cx, &first.toObject());
        bool is_array = false;
        if (!JS::IsArrayObject(cx, object, &is_array)) return false;
        if (!is_array && !JS::IsCallable(object)) {
            JS::RootedValue named(cx);
            if (!JS_GetProperty(cx, object, property, &named)) return false;
            return to_text(cx, named, out);
        }
    }
    return to_text(cx, first, out);
}

bool to_text_list(JSContext* cx, JS::HandleValue value, std::vector<std::string>& out) {
    out.clear();
    if (value.isNullOrUndefined()) return true;
    if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        bool is_array = false;
        if (!JS::IsArrayObject(cx, object, &is_array)) return false;
        if (is_array) {
            uint32_t length = 0;
            if (!JS::GetArrayLength(cx, object, &length)) return false;
            if (length > kMaxListLength) {
                return native_error(cx, fmt::format("array length exceeds {}", kMaxListLength));
            }
            out.reserve(length);
            JS::RootedValue element(cx);
            std::string text;
            // The texts made so far count while the next one is made: an array holding one long
            // string many times would otherwise be copied whole, each copy fitting on its own.
            std::int64_t listed = 0;
            bool ok = true;
            for (uint32_t i = 0; ok && i < length; ++i) {
                // Converting an element may run script code that changes the array. The length was
                // read beforehand, so elements gone by then read as undefined and give empty
                // texts.
                ok = JS_GetElement(cx, object, i, &element) && to_text(cx, element, text) &&
                     keep_for_run(cx, static_cast<std::int64_t>(text.size()));
                if (!ok) break;
                listed += static_cast<std::int64_t>(text.size());
                out.push_back(std::move(text));
            }
            // Runs after a failure too: listed holds just the charges that succeeded, so the
            // account returns to where it was.
            keep_for_run(cx, -listed);
            return ok;
        }
    }
    std::string text;
    if (!to_text(cx, value, text)) return false;
    out.push_back(std::move(text));
    return true;
}

bool to_number(JSContext* cx, JS::HandleValue value, double& out) {
    return JS::ToNumber(cx, value, &out);
}

JSString* new_string(JSContext* cx, std::string_view text) {
    return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
}

bool set_string(JSContext* cx, JS::MutableHandleValue out, std::string_view text) {
    JSString* string = new_string(cx, text);
    if (!string) return false;
    out.setString(string);
    return true;
}

// The function is rooted before the text is made, as that allocation may collect garbage.
// captured_text reads the same slot 0.
JSObject* closure(JSContext* cx, JSNative call, unsigned length, const char* name,
                  std::string_view captured) {
    JSFunction* function = ::js::NewFunctionWithReserved(cx, call, length, 0, name);
    if (!function) return nullptr;
    JS::RootedObject object(cx, JS_GetFunctionObject(function));
    JSString* text = new_string(cx, captured);
    if (!text) return nullptr;
    ::js::SetFunctionNativeReserved(object, 0, JS::StringValue(text));
    return object;
}

bool captured_text(JSContext* cx, const JS::CallArgs& args, std::string& out) {
    const JS::Value& held = ::js::GetFunctionNativeReserved(&args.callee(), 0);
    // A callee whose slot holds no string was not made by closure(), which is a mistake of the
    // host and not of the script.
    if (!held.isString()) return internal_failure(cx);
    return string_text(cx, held.toString(), out);
}

bool define_value(JSContext* cx, JS::HandleObject object, const char* name,
                  JS::HandleValue value, unsigned attributes) {
    return JS_DefineProperty(cx, object, name, value, attributes);
}

bool define_string(JSContext* cx, JS::HandleObject object, const char* name,
                   std::string_view text, unsigned attributes) {
    JS::RootedValue value(cx);
    return set_string(cx, &value, text) && define_value(cx, object, name, value, attributes);
}

bool define_number(JSContext* cx, JS::HandleObject object, const char* name, double number,
                   unsigned attributes) {
    JS::RootedValue value(cx, JS::NumberValue(number));
    return define_value(cx, object, name, value, attributes);
}

// The slot's reason goes before a pending exception, which is then cleared so that it does not
// stay on the context.
std::string failure_text(JSContext* cx, const RunSlot& slot) {
    switch (slot.stopped) {
        case StopReason::Internal:
            JS_ClearPendingException(cx);
            return "the script stopped with an internal error";
        case StopReason::Clock:
            JS_ClearPendingException(cx);
            return "the script ran too long";
        case StopReason::Loops:
            // Told apart from the clock, in the words FormCalc uses for its own loop limit.
            JS_ClearPendingException(cx);
            return "the script looped too many times";
        case StopReason::Memory:
            JS_ClearPendingException(cx);
            return kOutOfMemoryText;
        case StopReason::Recursion:
            JS_ClearPendingException(cx);
            return "InternalError: too much recursion";
        case StopReason::None: break;
    }
    // Running out of memory ends a script without an exception to catch.
    if (!JS_IsExceptionPending(cx)) return kOutOfMemoryText;
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) return kOutOfMemoryText;
    JS::ErrorReportBuilder report(cx);
    // Rendering may call the thrown object's own toString. If that throws as well, its exception
    // is dropped for the fixed text.
    if (!report.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects) ||
        !report.toStringResult()) {
        JS_ClearPendingException(cx);
        return "the script stopped with an internal error";
    }
    return report.toStringResult().c_str();
}

}  // namespace folionix::js
