#include "render/mupdf/mupdf_context.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "render/mupdf/fontconfig_fonts.hpp"
#include "render/mupdf/job_memory.hpp"

namespace folionix::render::mupdf {

namespace {

void lock_fn(void* user, int lock) {
    static_cast<ContextLocks*>(user)->table[lock].lock();
}
void unlock_fn(void* user, int lock) {
    static_cast<ContextLocks*>(user)->table[lock].unlock();
}

// MuPDF prints warnings and errors itself; the job's warning collector gets what matters.
void quiet(void*, const char*) {}

fz_context* root_context() {
    // Never dropped: worker threads may outlive any owner, and their clones need the root.
    static ContextLocks* locks = new ContextLocks;
    static fz_context* root = [] {
        fz_context* ctx = new_root_context(*locks, FZ_STORE_DEFAULT);
        if (ctx == nullptr) std::abort();
        return ctx;
    }();
    return root;
}

struct ThreadContext {
    fz_context* ctx = nullptr;
    ~ThreadContext() {
        if (ctx) fz_drop_context(ctx);
    }
};

}  // namespace

static_assert(sizeof(std::atomic<int>) == sizeof(int), "the kernel waits on the lock word itself");

void BriefLock::wait_for_holder() {
    // Most holders let go within a few hundred instructions: not worth a sleep.
    constexpr int spins = 64;
    for (int i = 0; i < spins; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        int free = 0;
        if (state_.load(std::memory_order_relaxed) == 0 &&
            state_.compare_exchange_weak(free, held, std::memory_order_acquire))
            return;
    }
    // Taken as held by sleepers, since this waiter cannot tell whether others sleep too: the
    // unlock that finds it so wakes one of them.
    while (state_.exchange(held_with_sleepers, std::memory_order_acquire) != 0)
        syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAIT_PRIVATE, held_with_sleepers,
                nullptr, nullptr, 0);
}

void BriefLock::wake_a_sleeper() {
    syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

ContextLocks::ContextLocks() : callbacks{this, lock_fn, unlock_fn} {}

fz_context* new_root_context(ContextLocks& locks, std::size_t store_bytes) {
    fz_context* ctx = fz_new_context(budget_allocator(), &locks.callbacks, store_bytes);
    if (ctx == nullptr) return nullptr;
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);
    fz_register_document_handlers(ctx);
    install_font_provider(ctx);
    return ctx;
}

std::mutex& documents_mutex() {
    // Never destroyed: a detached worker may still drop its picture while the process exits.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

fz_context* thread_context() {
    thread_local ThreadContext local;
    if (local.ctx == nullptr) {
        local.ctx = fz_clone_context(root_context());
        if (local.ctx == nullptr) std::abort();
        fz_set_warning_callback(local.ctx, quiet, nullptr);
        fz_set_error_callback(local.ctx, quiet, nullptr);
    }
    return local.ctx;
}

}  // namespace folionix::render::mupdf
