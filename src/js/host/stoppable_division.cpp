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
// The instructions moved are checked to be exactly those of the engine this was made for, none
// of which depends on where it sits; with any other build nothing is changed and a conversion
// that outlasts the stop's grace is given up on as before.
#include "js/host/stoppable_division.hpp"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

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

// movabs r11, <address>; jmp r11. r11 holds no argument and is the caller's to lose.
constexpr std::size_t kJumpBytes = 13;
static_assert(kJumpBytes <= kKnownStart.size(), "the jump fits in the moved instructions");
void write_jump(std::uint8_t* at, const void* target) {
    const auto address = reinterpret_cast<std::uintptr_t>(target);
    at[0] = 0x49;
    at[1] = 0xbb;
    std::memcpy(at + 2, &address, sizeof address);
    at[10] = 0x41;
    at[11] = 0xff;
    at[12] = 0xe3;
}

// The engine's signature, its handles and Maybe passed as the pointers they hold.
using Division = bool (*)(JSContext*, void*, std::uint64_t, const void*, std::uint64_t*, bool);

// The engine's own division: its moved instructions, then the jump back behind them.
Division engine_division = nullptr;

bool stoppable_division(JSContext* cx, void* dividend, std::uint64_t divisor, const void* quotient,
                        std::uint64_t* remainder, bool negative) {
    if (cx != nullptr) {
        if (RunSlot* slot = run_slot(cx)) {
            if (slot->stopped != StopReason::None) return false;
            if (slot->clock_expired.load(std::memory_order_relaxed)) {
                slot->stopped = StopReason::Clock;
                return false;
            }
        }
    }
    return engine_division(cx, dividend, divisor, quotient, remainder, negative);
}

// Writes `bytes` over the engine's code at `at`, its pages made writable for the time it takes.
// They stay executable meanwhile, since other code of the engine shares them; a system that
// refuses pages both writable and executable refuses here, before anything is changed.
bool overwrite_code(std::uint8_t* at, const std::uint8_t* bytes, std::size_t count) {
    const auto page_size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(at) & ~(page_size - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(at) + count - start;
    void* pages = reinterpret_cast<void*>(start);
    if (::mprotect(pages, length, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return false;
    std::memcpy(at, bytes, count);
    // Left writable should this fail: the jump is in place either way.
    ::mprotect(pages, length, PROT_READ | PROT_EXEC);
    return true;
}

}  // namespace

bool install_stoppable_division() {
    if (engine_division != nullptr) return true;
    // The engine is the library that holds JS_Init, which this module is linked against.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&JS_Init), &info) == 0 || !info.dli_fname)
        return false;
    void* engine = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (engine == nullptr) return false;
    auto* function = static_cast<std::uint8_t*>(::dlsym(engine, kDivisionSymbol));
    ::dlclose(engine);
    if (function == nullptr ||
        std::memcmp(function, kKnownStart.data(), kKnownStart.size()) != 0)
        return false;

    // The moved instructions and the jump back, in a page of their own.
    const auto page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* page = ::mmap(nullptr, page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    if (page == MAP_FAILED) return false;
    auto* moved = static_cast<std::uint8_t*>(page);
    std::memcpy(moved, function, kKnownStart.size());
    static_assert(kKnownStart.size() + kJumpBytes <= 64, "the copy fits in any page");
    write_jump(moved + kKnownStart.size(), function + kKnownStart.size());
    if (::mprotect(page, page_size, PROT_READ | PROT_EXEC) != 0) {
        ::munmap(page, page_size);
        return false;
    }
    engine_division = reinterpret_cast<Division>(page);

    // The jump to the host's function; the bytes left of the moved instructions are never run
    // (nothing jumps into them), filled with int3 all the same.
    std::array<std::uint8_t, kKnownStart.size()> entry{};
    entry.fill(0xcc);
    write_jump(entry.data(), reinterpret_cast<const void*>(&stoppable_division));
    if (!overwrite_code(function, entry.data(), entry.size())) {
        engine_division = nullptr;
        ::munmap(page, page_size);
        return false;
    }
    return true;
}

}  // namespace folionix::js
