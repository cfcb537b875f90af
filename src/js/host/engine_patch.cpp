// A few of the engine's steps never look at the run's interrupt and offer no call the host could
// take over; where such a step goes through an exported function that every caller is ready to
// see fail, that function's first instructions are replaced by a jump to the host's own, which
// can end the step once the run is told to stop. The instructions moved out of the way are run
// from a copy followed by a jump back behind them, so the host can still call the engine's
// function as it was.
//
// Only instructions checked byte for byte against the engine this was made for are moved, none
// of which depends on where it sits (no relative address, no branch), and nothing in the engine
// jumps into them; with any other build nothing is changed.
#include "js/host/engine_patch.hpp"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "js/host/jsapi.hpp"

namespace folionix::js {
namespace {

// movabs r11, <address>; jmp r11. r11 holds no argument and is the caller's to lose.
constexpr std::size_t kJumpBytes = 13;
void write_jump(std::uint8_t* at, const void* target) {
    const auto address = reinterpret_cast<std::uintptr_t>(target);
    at[0] = 0x49;
    at[1] = 0xbb;
    std::memcpy(at + 2, &address, sizeof address);
    at[10] = 0x41;
    at[11] = 0xff;
    at[12] = 0xe3;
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

// Whether the code at `at` is `known`, -1 matching any byte.
bool code_matches(const std::uint8_t* at, std::span<const std::int16_t> known) {
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i] >= 0 && at[i] != known[i]) return false;
    }
    return true;
}

}  // namespace

void* engine_symbol(const char* symbol) {
    // The engine is the library that holds JS_Init, which this module is linked against.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&JS_Init), &info) == 0 || !info.dli_fname)
        return nullptr;
    void* engine = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (engine == nullptr) return nullptr;
    void* function = ::dlsym(engine, symbol);
    ::dlclose(engine);
    return function;
}

void* patch_engine_function(const char* symbol, std::span<const std::uint8_t> known,
                            std::size_t moved, const void* replacement) {
    if (moved < kJumpBytes || moved > known.size()) return nullptr;
    auto* function = static_cast<std::uint8_t*>(engine_symbol(symbol));
    if (function == nullptr || std::memcmp(function, known.data(), known.size()) != 0)
        return nullptr;

    // The moved instructions and the jump back, in a page of their own.
    const auto page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (moved + kJumpBytes > page_size) return nullptr;
    void* page = ::mmap(nullptr, page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    if (page == MAP_FAILED) return nullptr;
    auto* copy = static_cast<std::uint8_t*>(page);
    std::memcpy(copy, function, moved);
    write_jump(copy + moved, function + moved);
    if (::mprotect(page, page_size, PROT_READ | PROT_EXEC) != 0) {
        ::munmap(page, page_size);
        return nullptr;
    }

    // The jump to the host's function; the bytes left of the moved instructions are never run
    // (nothing jumps into them), filled with int3 all the same.
    std::vector<std::uint8_t> entry(moved, 0xcc);
    write_jump(entry.data(), replacement);
    if (!overwrite_code(function, entry.data(), entry.size())) {
        ::munmap(page, page_size);
        return nullptr;
    }
    return page;
}

bool redirect_engine_function(const char* symbol, std::span<const std::int16_t> known,
                              const void* replacement) {
    if (known.size() < kJumpBytes) return false;
    auto* function = static_cast<std::uint8_t*>(engine_symbol(symbol));
    if (function == nullptr || !code_matches(function, known)) return false;
    std::vector<std::uint8_t> entry(kJumpBytes);
    write_jump(entry.data(), replacement);
    return overwrite_code(function, entry.data(), entry.size());
}

}  // namespace folionix::js
