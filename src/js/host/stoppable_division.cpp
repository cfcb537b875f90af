// The engine converts a BigInt to text in a radix that is not a power of two (String(n), `${n}`,
// '' + n, a property key, the engine's own toString) by dividing the whole number by the largest
// power of the radix in a word once for each chunk of digits: the time grows with the square of
// the length, a second or two for the longest BigInt, and none of these conversions is a call
// the host could take over, nor does the engine look at the run's interrupt inside them. A stop
// then waited for the conversion's end.
//
// Each chunk is one call of the engine's exported `JS::BigInt::absoluteDivWithDigitDivisor`, and
// every caller of it is ready for it to fail (it allocates the quotient). Its first instructions
// are replaced by a jump to the host's function below, which fails while the run is told to stop
// and otherwise runs the engine's own instructions: the ones moved out of the way, copied, then
// a jump back behind them. A failure without a pending exception ends the run as the interrupt
// callback's refusal does, so a stopped conversion ends within one chunk (some microseconds).
//
// The instructions moved are checked to be exactly those of the engine this was made for
// (engine_patch.cpp); with any other build nothing is changed and a conversion that outlasts the
// stop's grace is given up on as before.
#include "js/host/stoppable_division.hpp"

#include <array>
#include <cstdint>

#include "js/host/engine_patch.hpp"
#include "js/host/support.hpp"

namespace folionix::js {
namespace {

constexpr char kDivisionSymbol[] =
    "_ZN2JS6BigInt27absoluteDivWithDigitDivisorEP9JSContextNS_6HandleIPS0_EEmRKN7mozilla5Maybe"
    "INS_13MutableHandleIS4_EEEEPmb";

// The function's start in the engine's build: pushes of the registers it keeps, two moves
// between registers and the clearing of *remainder (push r14; mov r14, rcx; push r13;
// mov r13, rsi; push r12; mov qword [r8], 0), 19 bytes that end on an instruction's end.
constexpr std::array<std::uint8_t, 19> kKnownStart = {
    0x41, 0x56, 0x49, 0x89, 0xce, 0x41, 0x55, 0x49, 0x89, 0xf5,
    0x41, 0x54, 0x49, 0xc7, 0x00, 0x00, 0x00, 0x00, 0x00};

// The engine's signature, its handles and Maybe passed as the pointers they hold.
using Division = bool (*)(JSContext*, void*, std::uint64_t, const void*, std::uint64_t*, bool);

// The engine's own division: its moved instructions, then the jump back behind them.
Division engine_division = nullptr;

bool stoppable_division(JSContext* cx, void* dividend, std::uint64_t divisor, const void* quotient,
                        std::uint64_t* remainder, bool negative) {
    if (cx != nullptr && run_told_to_stop(cx)) return false;
    return engine_division(cx, dividend, divisor, quotient, remainder, negative);
}

}  // namespace

bool install_stoppable_division() {
    if (engine_division != nullptr) return true;
    engine_division = reinterpret_cast<Division>(
        patch_engine_function(kDivisionSymbol, kKnownStart, kKnownStart.size(),
                              reinterpret_cast<const void*>(&stoppable_division)));
    return engine_division != nullptr;
}

}  // namespace folionix::js
