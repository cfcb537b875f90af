#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace folionix::render::mupdf {

// The calling thread's MuPDF context for work that belongs to no document (pictures): a clone of
// one process-wide root context that has the locks, the document handlers and the font provider
// installed.
fz_context* thread_context();

// Held by whoever opens a document in the process-wide root's context: its resource store
// compares keys across documents and follows them into their cross-reference tables.
std::mutex& documents_mutex();

// A lock for MuPDF's critical sections: mostly a few dozen instructions each (one allocation,
// one glyph cache look-up), taken tens of thousands of times per page and seldom contended; but
// a glyph is drawn under the font lock, and on a busy machine a holder may lose its processor
// inside. A waiter spins briefly, then sleeps in the kernel until the holder lets go: a page's
// time limit counts its worker's processor time, which waiting must not use up.
class BriefLock {
public:
    void lock() {
        int free = 0;
        if (!state_.compare_exchange_strong(free, held, std::memory_order_acquire))
            wait_for_holder();
    }
    void unlock() {
        if (state_.exchange(0, std::memory_order_release) == held_with_sleepers) wake_a_sleeper();
    }

private:
    static constexpr int held = 1;
    static constexpr int held_with_sleepers = 2;

    void wait_for_holder();
    void wake_a_sleeper();

    std::atomic<int> state_{0};  // 0 free, else held (and whether someone sleeps on it)
};

// The locks MuPDF asks for, for one family of contexts (a root and its clones). Must outlive
// every context of the family.
struct ContextLocks {
    BriefLock table[FZ_LOCK_MAX];
    fz_locks_context callbacks;

    ContextLocks();
    ContextLocks(const ContextLocks&) = delete;
    ContextLocks& operator=(const ContextLocks&) = delete;
};

// A new root context with its own resource store of at most `store_bytes`, set up like the
// process-wide one; none when out of memory. Contexts of different roots share nothing, so
// documents opened in them can be used on different threads at once.
fz_context* new_root_context(ContextLocks& locks, std::size_t store_bytes);

}  // namespace folionix::render::mupdf
