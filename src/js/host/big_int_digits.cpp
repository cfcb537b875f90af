// The engine writes a BigInt's digits in a radix that is not a power of two in one step that
// never looks at the run's interrupt: it divides the whole number by the largest power of the
// radix that fits in a machine word once for each chunk of digits, so the time grows with the
// square of the length, some 1.5 s for the longest BigInt it makes (2^20 bits). The host's
// BigInt.prototype.toString hands a short number, a power-of-two radix (written in one pass) and
// a call on anything but a BigInt or a BigInt object to the engine's own function; a long number
// it reads from its hexadecimal digits, which the engine writes in one pass, and writes the same
// way, looking at the interrupt between chunks, in about half the engine's time. Conversions the
// engine makes without a call (String(n), `${n}`, '' + n) stay its own; a stop ends those inside
// the engine's division (stoppable_division.cpp).
#include "js/host/big_int_digits.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "js/host/string_slices.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// Below this many bits the engine's own writing takes a few milliseconds at most.
constexpr std::size_t kLongBits = std::size_t{1} << 16;
// How many word divisions are made between two looks at the interrupt: a few milliseconds.
constexpr std::size_t kDivisionsBetweenLooks = std::size_t{1} << 19;

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

using Word = std::uint64_t;

// The number's magnitude as words, least significant first, from its hexadecimal digits.
std::vector<Word> words_of_hex(const std::string& hex, std::size_t first_digit) {
    std::vector<Word> words;
    words.reserve((hex.size() - first_digit) / 16 + 1);
    for (std::size_t end = hex.size(); end > first_digit;) {
        const std::size_t start = end - std::min<std::size_t>(16, end - first_digit);
        Word word = 0;
        for (std::size_t i = start; i < end; ++i) {
            const char c = hex[i];
            word = word << 4 | static_cast<Word>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        words.push_back(word);
        end = start;
    }
    while (!words.empty() && words.back() == 0) words.pop_back();
    return words;
}

// Divides the words in place by `divisor`; gives the remainder.
Word divide_in_place(std::vector<Word>& words, Word divisor) {
    Word remainder = 0;
    for (std::size_t i = words.size(); i-- > 0;) {
        const unsigned __int128 dividend =
            static_cast<unsigned __int128>(remainder) << 64 | words[i];
        words[i] = static_cast<Word>(dividend / divisor);
        remainder = static_cast<Word>(dividend % divisor);
    }
    while (!words.empty() && words.back() == 0) words.pop_back();
    return remainder;
}

// Appends the digits of the magnitude in `radix`, least significant first; false with the run
// stopped.
bool append_reversed_digits(JSContext* cx, std::vector<Word> words, unsigned radix,
                            std::string& digits) {
    // The largest power of the radix in a word, and how many digits it holds.
    Word chunk_divisor = radix;
    unsigned chunk_digits = 1;
    while (chunk_divisor <= UINT64_MAX / radix) {
        chunk_divisor *= radix;
        ++chunk_digits;
    }
    std::size_t divisions = 0;
    while (!words.empty()) {
        divisions += words.size();
        Word chunk = divide_in_place(words, chunk_divisor);
        // Every chunk but the most significant is written to its full width.
        for (unsigned i = 0; i < chunk_digits && (chunk != 0 || !words.empty()); ++i) {
            digits.push_back(kDigits[chunk % radix]);
            chunk /= radix;
        }
        if (divisions >= kDivisionsBetweenLooks) {
            divisions = 0;
            if (!JS_CheckForInterrupt(cx)) return false;
        }
    }
    return true;
}

bool call_engine(JSContext* cx, JS::CallArgs& args, JS::HandleValue radix) {
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    JS::RootedValue self(cx, args.thisv());
    JS::RootedValueArray<1> values(cx);
    values[0].set(radix);
    return JS::Call(cx, self, function, values, args.rval());
}

// Whether the engine writes the number's digits in this radix in one short pass of its own: a
// radix out of range (for its own error), a power of two, a number below 2^1024 (which converts
// to a finite double).
bool engine_writes_at_once(double radix, JS::BigInt* number) {
    if (!(radix >= 2 && radix <= 36)) return true;
    const auto whole = static_cast<unsigned>(radix);
    return (whole & (whole - 1)) == 0 || std::isfinite(JS::BigIntToNumber(number));
}

// The engine's BigInt.prototype.valueOf, which reads the BigInt a BigInt object holds.
constexpr std::size_t kEngineValueOfSlot = 1;

// The BigInt a call is made on: its `this`, or the one a BigInt object holds (Object(n)); none
// for anything else, which the engine's function refuses with its own error.
bool this_big_int(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleBigInt number) {
    if (args.thisv().isBigInt()) {
        number.set(args.thisv().toBigInt());
        return true;
    }
    if (!args.thisv().isObject()) return true;
    JS::RootedObject object(cx, &args.thisv().toObject());
    ::js::ESClass kind = ::js::ESClass::Other;
    if (!JS::GetBuiltinClass(cx, object, &kind)) return false;
    if (kind != ::js::ESClass::BigInt) return true;
    JS::RootedValue value_of(cx, callee_slot(args, kEngineValueOfSlot));
    JS::RootedValue self(cx, args.thisv());
    JS::RootedValue held(cx);
    if (!JS::Call(cx, self, value_of, JS::HandleValueArray::empty(), &held)) return false;
    if (held.isBigInt()) number.set(held.toBigInt());
    return true;
}

bool bounded_to_string(JSContext* cx, JS::CallArgs& args) {
    JS::RootedBigInt number(cx);
    if (!this_big_int(cx, args, &number)) return false;
    if (!number) return call_engine_as_given(cx, args);
    // The radix converted once, as the engine converts it; the engine converts the number again
    // without effect.
    double radix = 10;
    if (!args.get(0).isUndefined() && !JS::ToNumber(cx, args.get(0), &radix)) return false;
    JS::RootedValue radix_value(cx, JS::NumberValue(radix));
    radix = std::trunc(radix);
    if (engine_writes_at_once(radix, number)) return call_engine(cx, args, radix_value);

    std::string hex;
    JSString* hex_string = JS::BigIntToString(cx, number, 16);
    if (!hex_string || !string_text(cx, hex_string, hex)) return false;
    const bool negative = JS::BigIntIsNegative(number);
    const std::size_t first_digit = negative ? 1 : 0;
    if ((hex.size() - first_digit) * 4 <= kLongBits) return call_engine(cx, args, radix_value);

    std::string digits;
    if (!append_reversed_digits(cx, words_of_hex(hex, first_digit), static_cast<unsigned>(radix),
                                digits))
        return false;
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    JSString* answer = JS_NewStringCopyN(cx, digits.data(), digits.size());
    if (!answer) return false;
    args.rval().setString(answer);
    return true;
}

}  // namespace

bool install_bounded_big_int_digits(JSContext* cx) {
    JS::RootedObject prototype(cx);
    if (!JS_GetClassPrototype(cx, JSProto_BigInt, &prototype)) return false;
    JS::RootedValue engine(cx);
    JS::RootedValue value_of(cx);
    if (!JS_GetProperty(cx, prototype, "toString", &engine) ||
        !JS_GetProperty(cx, prototype, "valueOf", &value_of))
        return false;
    JSFunction* function =
        ::js::NewFunctionWithReserved(cx, native<bounded_to_string>, 0, 0, "toString");
    if (!function) return false;
    JS::RootedObject object(cx, JS_GetFunctionObject(function));
    ::js::SetFunctionNativeReserved(object, kEngineFunctionSlot, engine);
    ::js::SetFunctionNativeReserved(object, kEngineValueOfSlot, value_of);
    JS::RootedValue value(cx, JS::ObjectValue(*object));
    return define_value(cx, prototype, "toString", value, kWritableConfigurable);
}

}  // namespace folionix::js
