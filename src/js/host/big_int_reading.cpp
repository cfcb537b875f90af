// The engine reads a BigInt from a text (BigInt(t), BigInt.asIntN(n, t)) in one step that never
// looks at the run's interrupt: it multiplies the whole number by the radix once for every
// digit, so the time grows with the square of the length: a second for 80,000 decimal digits,
// some twenty for the longest it accepts, and as long for a hexadecimal or binary text of as
// many bits. The host's BigInt hands anything but a long text to the engine's own function; a
// long text it checks itself and reads as the engine's readings of short pieces of its digits,
// put together by multiplying the more significant part by a power of the radix and adding the
// rest (a shift and an or for a power of two), halving the digits each time, with the interrupt
// looked at between steps: each step is a few milliseconds, the whole a fraction of the engine's
// time. A text the engine refuses at once (too many digits) is handed to it as it came.
// Comparisons with a text (b == t, b < t), typed arrays' elements and DataView's BigInt writes
// are the engine's own readings, without a call the host could take: the engine's reading of the
// digits is made stoppable for them the same way (stoppable_reading.cpp), when its build is the
// known one; this function needs no such build.
#include "js/host/big_int_reading.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "js/host/string_slices.hpp"
#include "js/host/big_int_pieces.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// The function that puts two parts together, beside the engine's function in the slots.
constexpr std::size_t kCombineSlot = 1;

// The engine's upper estimate of the bits a digit holds, in 32nds, and the most bits it makes
// room for: a text with more significant digits than that allows it refuses at once.
constexpr std::uint64_t kMostBits = std::uint64_t{1} << 20;
std::uint64_t estimated_bits_per_32_digits(unsigned radix) {
    switch (radix) {
        case 2:
            return 32;
        case 8:
            return 96;
        case 16:
            return 128;
        default:
            return 107;
    }
}

// The engine's white space and line terminators, as UTF-8.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
    "\u2029", "\u202f", "\u205f", "\u3000", "\ufeff"};

bool starts_with_space(std::string_view text, std::size_t& length) {
    const char c = text.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        length = 1;
        return true;
    }
    for (std::string_view space : kWideSpaces) {
        if (text.starts_with(space)) {
            length = space.size();
            return true;
        }
    }
    return false;
}

bool ends_with_space(std::string_view text, std::size_t& length) {
    const char c = text.back();
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        length = 1;
        return true;
    }
    for (std::string_view space : kWideSpaces) {
        if (text.ends_with(space)) {
            length = space.size();
            return true;
        }
    }
    return false;
}

std::string_view trimmed(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty() && starts_with_space(text, length))
        text.remove_prefix(length);
    while (!text.empty() && ends_with_space(text, length))
        text.remove_suffix(length);
    return text;
}

bool is_digit(char c, unsigned radix) {
    unsigned value = 36;
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'z')
        value = static_cast<unsigned>(c - 'a') + 10;
    if (c >= 'A' && c <= 'Z')
        value = static_cast<unsigned>(c - 'A') + 10;
    return value < radix;
}

// What a text is to the reading: one for the engine (short enough, or refused by it at once),
// one with no number in it, or the digits of one read in pieces.
enum class Reading { Engine, Invalid, Pieces };

struct Literal {
    unsigned radix = 10;
    bool negative = false;
    std::string_view digits;  // without leading zeros
};

Reading read_literal(std::string_view text, Literal& out) {
    text = trimmed(text);
    if (text.empty())
        return Reading::Engine;
    if (text.size() > 2 && text[0] == '0') {
        switch (text[1]) {
            case 'x':
            case 'X':
                out.radix = 16;
                break;
            case 'o':
            case 'O':
                out.radix = 8;
                break;
            case 'b':
            case 'B':
                out.radix = 2;
                break;
            default:
                break;
        }
    }
    if (out.radix != 10) {
        text.remove_prefix(2);
    } else if (text[0] == '+' || text[0] == '-') {
        out.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return Reading::Invalid;
    for (const char c : text) {
        if (!is_digit(c, out.radix))
            return Reading::Invalid;
    }
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos)
        return Reading::Engine;
    text.remove_prefix(first);
    if (text.size() <= kLongText)
        return Reading::Engine;
    const std::uint64_t estimate =
        (text.size() * estimated_bits_per_32_digits(out.radix) + 31) / 32;
    if (estimate > kMostBits)
        return Reading::Engine;
    out.digits = text;
    return Reading::Pieces;
}

// The digits' number, its parts read and put together, the more significant part first.
class PieceReader {
  public:
    PieceReader(JSContext* cx, const Literal& literal, JS::HandleValue combine)
        : cx_(cx), literal_(literal), combine_(combine), powers_(cx) {
        if ((literal.radix & (literal.radix - 1)) == 0) {
            bits_per_digit_ = literal.radix == 2 ? 1 : literal.radix == 8 ? 3 : 4;
        }
    }

    bool read(std::size_t begin, std::size_t end, JS::MutableHandleValue out) {
        const std::size_t count = end - begin;
        if (count <= kPieceDigits)
            return read_piece(begin, count, out);
        // The less significant part has a piece's digits times the largest power of two below
        // the count, at least half of them: the powers of the radix it needs are then few, each
        // the square of the one before.
        std::size_t low = kPieceDigits;
        std::size_t level = 0;
        while (low * 2 < count) {
            low *= 2;
            ++level;
        }
        JS::RootedValue high_part(cx_);
        JS::RootedValue low_part(cx_);
        JS::RootedValue scale(cx_);
        if (!read(begin, end - low, &high_part) || !read(end - low, end, &low_part) ||
            !scale_of(level, low, &scale))
            return false;
        return combined(high_part, low_part, scale, out);
    }

  private:
    bool read_piece(std::size_t begin, std::size_t count, JS::MutableHandleValue out) {
        if (!JS_CheckForInterrupt(cx_))
            return false;
        // Every piece carries the sign, so that the parts add up to the negative number.
        piece_.assign(literal_.negative ? "-" : "");
        piece_.append(literal_.digits.substr(begin, count));
        JS::BigInt* number =
            JS::SimpleStringToBigInt(cx_, mozilla::Span<const char>(piece_.data(), piece_.size()),
                                     static_cast<std::uint8_t>(literal_.radix));
        if (!number)
            return false;
        out.setBigInt(number);
        return true;
    }

    // What the more significant part is multiplied by, for a less significant one of `digits`
    // digits: a shift's count for a power of two, else radix^digits, kept for the next part.
    bool scale_of(std::size_t level, std::size_t digits, JS::MutableHandleValue out) {
        if (bits_per_digit_ != 0) {
            JS::BigInt* shift =
                JS::NumberToBigInt(cx_, static_cast<std::uint64_t>(digits * bits_per_digit_));
            if (!shift)
                return false;
            out.setBigInt(shift);
            return true;
        }
        while (powers_.length() <= level) {
            JS::RootedValue power(cx_);
            if (powers_.empty()) {
                std::string one(kPieceDigits + 1, '0');
                one[0] = '1';
                JS::BigInt* first =
                    JS::SimpleStringToBigInt(cx_, mozilla::Span<const char>(one.data(), one.size()),
                                             static_cast<std::uint8_t>(literal_.radix));
                if (!first)
                    return false;
                power.setBigInt(first);
            } else {
                JS::RootedValue last(cx_, powers_.back());
                JS::BigInt* zero = JS::NumberToBigInt(cx_, std::int64_t{0});
                if (!zero)
                    return false;
                JS::RootedValue nothing(cx_, JS::BigIntValue(zero));
                if (!combined(last, nothing, last, &power))
                    return false;
            }
            if (!powers_.append(power))
                return false;
        }
        out.set(powers_[level]);
        return true;
    }

    bool combined(JS::HandleValue high, JS::HandleValue low, JS::HandleValue scale,
                  JS::MutableHandleValue out) {
        if (!JS_CheckForInterrupt(cx_))
            return false;
        JS::RootedValueArray<4> values(cx_);
        values[0].set(high);
        values[1].set(low);
        values[2].set(scale);
        values[3].setBoolean(bits_per_digit_ != 0);
        return JS::Call(cx_, JS::UndefinedHandleValue, combine_, values, out);
    }

    JSContext* cx_;
    const Literal& literal_;
    JS::HandleValue combine_;
    JS::RootedValueVector powers_;  // radix^(kPieceDigits * 2^level)
    std::size_t bits_per_digit_ = 0;
    std::string piece_;
};

// The engine's BigInt of a primitive value; a long text of digits read in pieces.
bool big_int_of(JSContext* cx, JS::HandleValue combine, JS::HandleValue primitive,
                JS::MutableHandleValue out) {
    Literal literal;
    Reading reading = Reading::Engine;
    std::string text;
    if (primitive.isString() && JS_GetStringLength(primitive.toString()) > kLongText) {
        if (!string_text(cx, primitive.toString(), text))
            return false;
        reading = read_literal(text, literal);
    }
    if (reading == Reading::Pieces) {
        PieceReader reader(cx, literal, combine);
        return reader.read(0, literal.digits.size(), out);
    }
    // A text without a number gets the engine's error from a short one: the engine would read
    // the long one up to its first wrong character before it gave up.
    JS::RootedValue given(cx, primitive);
    if (reading == Reading::Invalid) {
        JSString* wrong = JS_NewStringCopyZ(cx, "-");
        if (!wrong)
            return false;
        given.setString(wrong);
    }
    JS::BigInt* number = JS::ToBigInt(cx, given);
    if (!number)
        return false;
    out.setBigInt(number);
    return true;
}

// A value as the engine's BigInt takes it: an object made a primitive, a number preferred.
bool to_primitive(JSContext* cx, JS::MutableHandleValue value) {
    if (!value.isObject())
        return true;
    JS::RootedObject object(cx, &value.toObject());
    return JS::ToPrimitive(cx, object, JSTYPE_NUMBER, value);
}

bool call_engine(JSContext* cx, const JS::CallArgs& args, JS::HandleValueArray values) {
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    return JS::Call(cx, JS::UndefinedHandleValue, function, values, args.rval());
}

bool bounded_big_int(JSContext* cx, JS::CallArgs& args) {
    if (args.isConstructing()) {
        // The engine's refusal of `new BigInt()`.
        JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
        JS::RootedObject made(cx);
        return JS::Construct(cx, function, JS::HandleValueArray::empty(), &made);
    }
    JS::RootedValue value(cx, args.get(0));
    if (!to_primitive(cx, &value))
        return false;
    // Anything but a text is the engine's, a number included (which ToBigInt refuses).
    if (!value.isString())
        return call_engine(cx, args, JS::HandleValueArray(value));
    JS::RootedValue combine(cx, callee_slot(args, kCombineSlot));
    return big_int_of(cx, combine, value, args.rval());
}

// BigInt.asIntN and asUintN: the count of bits converted first, as the engine does, then the
// number; the engine is handed both converted, which it converts again without effect.
bool bounded_as_n(JSContext* cx, JS::CallArgs& args) {
    double bits = 0;
    if (!to_number(cx, args.get(0), bits))
        return false;
    JS::RootedValueArray<2> values(cx);
    values[0].setNumber(bits);
    values[1].set(args.get(1));
    const double whole = std::isnan(bits) ? 0 : std::trunc(bits);
    // A count the engine refuses it refuses before it looks at the number.
    if (!(whole >= 0 && whole <= 9007199254740991.0))
        return call_engine(cx, args, values);
    if (!to_primitive(cx, values[1]))
        return false;
    if (values[1].isString()) {
        JS::RootedValue combine(cx, callee_slot(args, kCombineSlot));
        JS::RootedValue text(cx, values[1]);
        if (!big_int_of(cx, combine, text, values[1]))
            return false;
    }
    return call_engine(cx, args, values);
}

// The reserved slots of a replacement: the engine's function and the combining function.
JSObject* replacement(JSContext* cx, JSNative call, unsigned length, unsigned flags,
                      const char* name, JS::HandleValue engine, JS::HandleValue combine) {
    JSFunction* function = ::js::NewFunctionWithReserved(cx, call, length, flags, name);
    if (!function)
        return nullptr;
    JSObject* object = JS_GetFunctionObject(function);
    ::js::SetFunctionNativeReserved(object, kEngineFunctionSlot, engine);
    ::js::SetFunctionNativeReserved(object, kCombineSlot, combine);
    return object;
}

bool make_combine(JSContext* cx, JS::MutableHandleValue out) {
    static constexpr char kSource[] = "return shift ? high << scale | low : high * scale + low;";
    static const char* const kNames[] = {"high", "low", "scale", "shift"};
    JS::CompileOptions options(cx);
    options.setFileAndLine("BigInt", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, kSource, sizeof kSource - 1, JS::SourceOwnership::Borrowed))
        return false;
    JS::RootedObjectVector scope(cx);
    JSFunction* function = JS::CompileFunction(cx, scope, options, "combine", 4, kNames, source);
    if (!function)
        return false;
    out.setObject(*JS_GetFunctionObject(function));
    return true;
}

}  // namespace

bool install_bounded_big_int_reading(JSContext* cx) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    JS::RootedValue engine(cx);
    JS::RootedValue combine(cx);
    if (!global || !JS_GetProperty(cx, global, "BigInt", &engine) || !engine.isObject() ||
        !make_combine(cx, &combine))
        return false;
    JS::RootedObject engine_object(cx, &engine.toObject());
    JS::RootedValue prototype(cx);
    if (!JS_GetProperty(cx, engine_object, "prototype", &prototype) || !prototype.isObject())
        return false;
    JS::RootedObject big_int(cx, replacement(cx, native<bounded_big_int>, 1, JSFUN_CONSTRUCTOR,
                                             "BigInt", engine, combine));
    if (!big_int || !define_value(cx, big_int, "prototype", prototype, kFrozen))
        return false;
    for (const char* name : {"asUintN", "asIntN"}) {
        JS::RootedValue engine_as_n(cx);
        if (!JS_GetProperty(cx, engine_object, name, &engine_as_n))
            return false;
        JS::RootedValue as_n(cx);
        JSObject* object = replacement(cx, native<bounded_as_n>, 2, 0, name, engine_as_n, combine);
        if (!object)
            return false;
        as_n.setObject(*object);
        if (!define_value(cx, big_int, name, as_n, kWritableConfigurable))
            return false;
    }
    JS::RootedValue value(cx, JS::ObjectValue(*big_int));
    JS::RootedObject prototype_object(cx, &prototype.toObject());
    return define_value(cx, prototype_object, "constructor", value, kWritableConfigurable) &&
           define_value(cx, global, "BigInt", value, kWritableConfigurable);
}

}  // namespace folionix::js
