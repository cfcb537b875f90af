#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>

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

// A lock for MuPDF's critical sections: a few dozen instructions each (one allocation, one
// glyph cache look-up), taken tens of thousands of times per page and almost never
// contended. One exchange takes it and a plain store gives it back, half the atomic operations
// of a mutex; a waiter spins briefly, then yields its processor to the holder.
class BriefLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire)) {
            for (int spins = 0; held_.load(std::memory_order_relaxed); ++spins) {
                if (spins < 64) relax();
                else std::this_thread::yield();
            }
        }
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    static void relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<bool> held_{false};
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
