#pragma once

// What one engine context may hold, counted before each of the engine's allocations rather than
// after: a single native step (a `repeat`, a `toUpperCase` of a long string) makes its whole
// result in one allocation, so a count taken between steps sees it only once it is there.
//
// The engine library's own calls of malloc, calloc, realloc, posix_memalign, memalign and free
// are routed through wrappers of this file (its table of imported functions is rewritten once,
// before the engine starts), and so are its arena functions, which name the kind of block. Only
// a block whose failure the engine reports as the script's out-of-memory error is ever refused
// (a string's characters, an array buffer's contents, a large block of its general arena); the
// rest, its bookkeeping among them, is counted and never refused, since the engine ends the
// process where such a block fails. The wrappers call the ordinary functions, so that a
// sanitizer's allocator stays the one that owns every block. A block is charged to the account of the
// thread that made it, whichever thread frees it later; a thread without an account (the
// engine's helper threads) is not bounded.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace folionix::js {

class AllocationAccount {
  public:
    // The bound of the run about to start; `stop` (the run's own flag, or null) refuses every
    // further allocation once set, so that a run told to stop cannot go on building.
    void start_run(std::uint64_t limit, const std::atomic<bool>* stop);
    void end_run();
    // The engine's collected heap, as last looked at by the run's interrupt callback: asking
    // the engine takes its collector's lock, which an allocation must not wait for.
    void set_cell_bytes(std::uint64_t bytes) { cell_bytes_ = bytes; }

    // Whether the run holds more than its bound: blocks that may not be refused are counted all
    // the same, and the run's interrupt ends it.
    bool over_limit() const { return limit_ != UINT64_MAX && used() > limit_; }

    // Whether `bytes` more fit beside what is held now; the natives ask before they copy a
    // script's value into memory of their own.
    bool fits(std::uint64_t bytes) const;
    // Charges (or, negative, gives back) what the natives keep for the run; false, charging
    // nothing, when it does not fit.
    bool charge(std::int64_t bytes);

    // Whether what the run holds has grown far enough that a collection should come first: the
    // bound counts garbage until the engine frees it, and a script that drops what it made must
    // not be stopped for it. Asked at a point where the engine may collect.
    bool wants_collection() const;
    // After that collection: the next one waits until the run has grown again.
    void collected();

    // Used by the wrappers, for the blocks that may be refused.
    bool refuses(std::size_t bytes) const;
    void add(std::int64_t bytes) { held_.fetch_add(bytes, std::memory_order_relaxed); }

  private:
    std::uint64_t used() const;

    std::atomic<std::int64_t> held_{0};  // engine blocks made on the account's thread
    std::int64_t kept_ = 0;              // what the natives keep; only its own thread changes it
    std::uint64_t cell_bytes_ = 0;
    std::uint64_t next_collection_ = 0;
    std::uint64_t limit_ = UINT64_MAX;
    const std::atomic<bool>* stop_ = nullptr;
};

// Rewrites the engine library's imports and its arena functions once; false when the library
// was not found loaded or its arena functions are not the ones this was made for (then nothing
// is refused, and a run past its bound ends at its next interrupt).
bool route_engine_allocations();
// After the engine's start, which gives its arenas their ids: the arenas of strings and array
// buffers get ids of their own.
void mark_value_arenas();

// The account the engine's allocations on this thread are charged to; null for none.
void set_thread_account(AllocationAccount* account);
AllocationAccount* thread_account();

// Before an account goes: blocks it was charged for and that outlive it are no longer counted.
void forget_account(AllocationAccount* account);

}  // namespace folionix::js
