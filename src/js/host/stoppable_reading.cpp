// The engine reads a BigInt from the digits of a text by multiplying the whole number by the
// radix once for every digit: the time grows with the square of the length, a second for
// 80,000 decimal digits and some twenty for the longest it takes, and it never looks at the
// run's interrupt meanwhile. The host's BigInt() reads a long text itself (big_int_reading.cpp),
// but the engine makes the same reading without a call the host could take: a comparison of a
// BigInt with a text (b == t, b < t), a BigInt typed array's element (ta[0] = t), DataView's
// setBigInt64 and setBigUint64. A stop then waited for the reading's end, or gave the run up.
//
// The same reading makes a BigInt literal of the script's own source, as the compiled script is
// made from what the parser left: eval('9'.repeat(80000) + 'n') kept the thread over a second.
//
// Every one of them goes through one of the engine's two exported readings of a range of digits
// (Latin-1 and two-byte), whose callers are all ready for it to fail. Their first instructions
// are replaced by a jump to the host's function below (engine_patch.cpp), which hands a short
// range, or one read outside a run, to the engine's own function as it was. A long range it
// checks itself as the engine does (its bound on the length first, then every digit) and reads
// as the engine's readings of pieces of 2,048 digits, put together by multiplying the more
// significant part by a power of the radix and adding the rest (a shift and an or for a power
// of two), halving the digits each time; a long product is itself made of the products of one
// factor with parts of the other. It fails once the run is told to stop between any two of
// these steps (each some milliseconds): without a pending exception, which ends the run as the
// interrupt callback's refusal does. For a literal, the script holding it then fails to be
// made, and with it the compilation or eval, which no catch sees.
#include "js/host/stoppable_reading.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "js/host/engine_patch.hpp"
#include "js/host/big_int_pieces.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

// The engine's heap for a number that lives as long as the script holding it.
constexpr std::uint8_t kTenuredHeap = 1;
// The engine multiplies word by word: a product of more word products than this (some
// milliseconds) is made in steps, one factor taken a part at a time.
constexpr std::size_t kWordProductsPerStep = std::size_t{1} << 21;
constexpr std::size_t kWordBits = 64;

// The engine's range of characters: where its digits begin and end.
template <typename CharT>
struct DigitRange {
    const CharT* begin;
    const CharT* end;
};

template <typename CharT>
using ReadDigits = JS::BigInt* (*)(JSContext*, const DigitRange<CharT>*, unsigned radix,
                                   bool negative, bool* parse_error, std::uint8_t heap);

// The function's start in the engine's build: the pushes of the registers it keeps and the
// moves of three arguments into them (17 bytes for Latin-1, 18 for two-byte characters, whole
// instructions); then, not moved but relied on, the frame and the loads of the range's two
// pointers from the memory its second argument points at.
constexpr std::array<std::uint8_t, 28> kLatin1Start = {
    0x41, 0x57, 0x41, 0x56, 0x41, 0x55, 0x45, 0x89, 0xcd, 0x41, 0x54, 0x55, 0x89, 0xcd,
    0x53, 0x89, 0xd3, 0x48, 0x83, 0xec, 0x38, 0x4c, 0x8b, 0x66, 0x08, 0x4c, 0x8b, 0x36};
constexpr std::size_t kLatin1Moved = 17;
constexpr std::array<std::uint8_t, 29> kTwoByteStart = {
    0x41, 0x57, 0x41, 0x56, 0x41, 0x55, 0x41, 0x89, 0xcd, 0x41, 0x54, 0x55, 0x44, 0x89, 0xcd,
    0x53, 0x89, 0xd3, 0x48, 0x83, 0xec, 0x38, 0x4c, 0x8b, 0x66, 0x08, 0x4c, 0x8b, 0x36};
constexpr std::size_t kTwoByteMoved = 18;

constexpr char kLatin1Symbol[] =
    "_ZN2JS6BigInt18parseLiteralDigitsIhEEPS0_P9JSContextN7mozilla5RangeIKT_EEjbPbN2js2gc11Init"
    "ialHeapE";
constexpr char kTwoByteSymbol[] =
    "_ZN2JS6BigInt18parseLiteralDigitsIDsEEPS0_P9JSContextN7mozilla5RangeIKT_EEjbPbN2js2gc11Ini"
    "tialHeapE";

// The engine's arithmetic the parts are put together with, each reporting its own failure.
struct Arithmetic {
    using Binary = JS::BigInt* (*)(JSContext*, JS::HandleBigInt, JS::HandleBigInt);
    Binary mul = nullptr;
    Binary add = nullptr;
    Binary lsh = nullptr;
    Binary bit_or = nullptr;
    Binary pow = nullptr;
    Binary rsh = nullptr;
    JS::BigInt* (*as_uint_n)(JSContext*, JS::HandleBigInt, std::uint64_t bits) = nullptr;
    JS::BigInt* (*neg)(JSContext*, JS::HandleBigInt) = nullptr;
    JS::BigInt* (*from_digit)(JSContext*, std::uint64_t, bool negative) = nullptr;
    JS::BigInt* (*copy)(JSContext*, JS::HandleBigInt, std::uint8_t heap) = nullptr;
    // Reports the engine's error for a number of more bits than it allows.
    bool (*digits_required)(JSContext*, std::uint8_t radix, std::size_t characters,
                            std::size_t* words) = nullptr;

    bool find() {
        return load(mul, "_ZN2JS6BigInt3mulEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(add, "_ZN2JS6BigInt3addEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(lsh, "_ZN2JS6BigInt3lshEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(bit_or, "_ZN2JS6BigInt5bitOrEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(pow, "_ZN2JS6BigInt3powEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(rsh, "_ZN2JS6BigInt3rshEP9JSContextNS_6HandleIPS0_EES5_") &&
               load(as_uint_n, "_ZN2JS6BigInt7asUintNEP9JSContextNS_6HandleIPS0_EEm") &&
               load(neg, "_ZN2JS6BigInt3negEP9JSContextNS_6HandleIPS0_EE") &&
               load(from_digit, "_ZN2JS6BigInt15createFromDigitEP9JSContextmb") &&
               load(copy,
                    "_ZN2JS6BigInt4copyEP9JSContextNS_6HandleIPS0_EEN2js2gc11InitialHeapE") &&
               load(digits_required,
                    "_ZN2JS6BigInt30calculateMaximumDigitsRequiredEP9JSContexthmPm");
    }

  private:
    template <typename Function>
    static bool load(Function& function, const char* symbol) {
        function = reinterpret_cast<Function>(engine_symbol(symbol));
        return function != nullptr;
    }
};

Arithmetic arithmetic;
ReadDigits<unsigned char> engine_latin1 = nullptr;
ReadDigits<char16_t> engine_two_byte = nullptr;

template <typename CharT>
ReadDigits<CharT> engine_reading() {
    if constexpr (sizeof(CharT) == 1) return engine_latin1;
    else return engine_two_byte;
}

// A digit as the engine takes it: 0-9, then letters of either case, below the radix.
template <typename CharT>
bool is_digit_of(CharT c, unsigned radix) {
    const unsigned decimal = radix < 10 ? radix : 10;
    if (c >= '0' && c < '0' + decimal) return true;
    if (radix <= 10) return false;
    return (c >= 'a' && c < 'a' + (radix - 10)) || (c >= 'A' && c < 'A' + (radix - 10));
}

// The magnitude of a long range of valid digits, its parts read and put together, the more
// significant part first; nullptr once the run is told to stop or the engine failed.
template <typename CharT>
class PieceReading {
  public:
    PieceReading(JSContext* cx, const CharT* digits, unsigned radix)
        : cx_(cx), digits_(digits), radix_(radix), powers_(cx) {
        if ((radix & (radix - 1)) == 0) {
            for (unsigned r = radix; r > 1; r >>= 1) ++bits_per_digit_;
        }
    }

    JS::BigInt* read(std::size_t begin, std::size_t end) {
        const std::size_t count = end - begin;
        if (count <= kPieceDigits) return read_piece(begin, end);
        // The less significant part has a piece's digits times the largest power of two below
        // the count, at least half of them: the powers of the radix it needs are then few, each
        // the square of the one before.
        std::size_t low_digits = kPieceDigits;
        std::size_t level = 0;
        while (low_digits * 2 < count) {
            low_digits *= 2;
            ++level;
        }
        JS::RootedBigInt high(cx_, read(begin, end - low_digits));
        if (!high) return nullptr;
        JS::RootedBigInt low(cx_, read(end - low_digits, end));
        if (!low) return nullptr;
        JS::RootedBigInt scale(cx_, scale_of(level, low_digits));
        if (!scale || run_told_to_stop(cx_)) return nullptr;
        // A shift and an or never make room for a carry, which a number of the most bits the
        // engine allows would not have.
        if (bits_per_digit_ != 0) {
            JS::RootedBigInt shifted(cx_, arithmetic.lsh(cx_, high, scale));
            if (!shifted || run_told_to_stop(cx_)) return nullptr;
            return arithmetic.bit_or(cx_, shifted, low);
        }
        JS::RootedBigInt scaled(
            cx_, product(high, words_of(count - low_digits), scale, words_of(low_digits + 1)));
        if (!scaled || run_told_to_stop(cx_)) return nullptr;
        return arithmetic.add(cx_, scaled, low);
    }

  private:
    JS::BigInt* read_piece(std::size_t begin, std::size_t end) {
        if (run_told_to_stop(cx_)) return nullptr;
        const DigitRange<CharT> piece{digits_ + begin, digits_ + end};
        bool parse_error = false;
        return engine_reading<CharT>()(cx_, &piece, radix_, false, &parse_error, 0);
    }

    // What the more significant part is multiplied by, for a less significant one of `digits`
    // digits: a shift's count for a power of two, else radix^digits, kept for the next part.
    JS::BigInt* scale_of(std::size_t level, std::size_t digits) {
        if (bits_per_digit_ != 0)
            return arithmetic.from_digit(cx_, digits * bits_per_digit_, false);
        while (powers_.length() <= level) {
            JS::RootedBigInt power(cx_);
            if (powers_.empty()) {
                JS::RootedBigInt radix(cx_, arithmetic.from_digit(cx_, radix_, false));
                if (!radix) return nullptr;
                JS::RootedBigInt exponent(cx_, arithmetic.from_digit(cx_, kPieceDigits, false));
                if (!exponent) return nullptr;
                power = arithmetic.pow(cx_, radix, exponent);
            } else {
                if (run_told_to_stop(cx_)) return nullptr;
                JS::RootedBigInt last(cx_, powers_.back());
                const std::size_t words = words_of((kPieceDigits << (powers_.length() - 1)) + 1);
                power = product(last, words, last, words);
            }
            if (!power || !powers_.append(power)) return nullptr;
        }
        return powers_[level];
    }

    // At most the words of a number of this many digits of the radix, as the engine estimates.
    static std::size_t words_of(std::size_t digits) {
        return (digits * 107 / 32 + kWordBits - 1) / kWordBits + 1;
    }

    // a × b, each of at most so many words. The engine's product takes the time of the product
    // of their lengths in one step: a long one is the sum of the longer factor's products with
    // parts of the shorter, each shifted to its place, the stop looked at between them.
    JS::BigInt* product(JS::HandleBigInt a, std::size_t a_words, JS::HandleBigInt b,
                        std::size_t b_words) {
        if (a_words < b_words) return product(b, b_words, a, a_words);
        if (a_words * b_words <= kWordProductsPerStep) return arithmetic.mul(cx_, a, b);
        const std::uint64_t part_bits = kWordProductsPerStep / a_words * kWordBits;
        JS::RootedBigInt sum(cx_);
        JS::RootedBigInt shift(cx_);
        JS::RootedBigInt part(cx_);
        for (std::uint64_t offset = 0; offset < b_words * kWordBits; offset += part_bits) {
            if (run_told_to_stop(cx_)) return nullptr;
            // The engine makes no number of one digit 0: the first part is not shifted.
            part = b;
            if (offset != 0) {
                shift = arithmetic.from_digit(cx_, offset, false);
                if (!shift) return nullptr;
                part = arithmetic.rsh(cx_, b, shift);
                if (!part) return nullptr;
            }
            part = arithmetic.as_uint_n(cx_, part, part_bits);
            if (!part) return nullptr;
            part = arithmetic.mul(cx_, a, part);
            if (!part) return nullptr;
            if (offset != 0) {
                part = arithmetic.lsh(cx_, part, shift);
                if (!part) return nullptr;
            }
            sum = sum ? arithmetic.add(cx_, sum, part) : part.get();
            if (!sum) return nullptr;
        }
        return sum;
    }

    JSContext* cx_;
    const CharT* digits_;
    unsigned radix_;
    JS::RootedVector<JS::BigInt*> powers_;  // radix^(kPieceDigits * 2^level)
    unsigned bits_per_digit_ = 0;
};

template <typename CharT>
JS::BigInt* stoppable_reading(JSContext* cx, const DigitRange<CharT>* range, unsigned radix,
                              bool negative, bool* parse_error, std::uint8_t heap) {
    const CharT* first = range->begin;
    while (first != range->end && *first == '0') ++first;
    const auto count = static_cast<std::size_t>(range->end - first);
    if (count <= kLongText || cx == nullptr || run_slot(cx) == nullptr)
        return engine_reading<CharT>()(cx, range, radix, negative, parse_error, heap);
    // The engine's order: a text of too many digits refused before any is looked at, then one
    // with a character that is not a digit of the radix.
    std::size_t words = 0;
    if (!arithmetic.digits_required(cx, static_cast<std::uint8_t>(radix), count, &words))
        return nullptr;
    for (const CharT* c = first; c != range->end; ++c) {
        if (!is_digit_of(*c, radix)) {
            *parse_error = true;
            return nullptr;
        }
    }
    PieceReading<CharT> reading(cx, first, radix);
    JS::RootedBigInt magnitude(cx, reading.read(0, count));
    if (magnitude && negative) {
        if (run_told_to_stop(cx)) return nullptr;
        magnitude = arithmetic.neg(cx, magnitude);
    }
    // A literal's number is held by its script, which lives in the tenured heap and is not
    // looked at by a collection of the nursery: the pieces' sum is moved there.
    if (!magnitude || heap != kTenuredHeap) return magnitude;
    if (run_told_to_stop(cx)) return nullptr;
    return arithmetic.copy(cx, magnitude, kTenuredHeap);
}

}  // namespace

bool install_stoppable_reading() {
    if (engine_latin1 != nullptr && engine_two_byte != nullptr) return true;
    if (!arithmetic.find()) return false;
    // Each on its own: with one of them left to the engine, the texts of its kind are read as
    // before and the others can still be stopped.
    if (engine_latin1 == nullptr) {
        engine_latin1 = reinterpret_cast<ReadDigits<unsigned char>>(patch_engine_function(
            kLatin1Symbol, kLatin1Start, kLatin1Moved,
            reinterpret_cast<const void*>(&stoppable_reading<unsigned char>)));
    }
    if (engine_two_byte == nullptr) {
        engine_two_byte = reinterpret_cast<ReadDigits<char16_t>>(patch_engine_function(
            kTwoByteSymbol, kTwoByteStart, kTwoByteMoved,
            reinterpret_cast<const void*>(&stoppable_reading<char16_t>)));
    }
    return engine_latin1 != nullptr && engine_two_byte != nullptr;
}

}  // namespace folionix::js
