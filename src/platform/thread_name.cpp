/*
 * Keeps a thread's full name in thread-local storage for its own later reads, and hands the system
 * a shortened copy.
 */
#include "platform/thread_name.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/utf8.hpp"

namespace folionix::platform {

namespace {

// The kernel's limit on a thread name, without its terminating zero.
constexpr std::size_t system_name_limit = 15;

thread_local std::string full_name;
thread_local bool named = false;

}  // namespace

void set_current_thread_name(std::string_view name) {
    full_name.assign(name);
    named = true;
    // Cut between characters: after 14 ASCII bytes, a two-byte character would reach 16 and is
    // dropped whole.
    std::string shortened(name.substr(0, utf8_prefix_within(name, system_name_limit)));
    (void)::pthread_setname_np(::pthread_self(), shortened.c_str());
}

std::string current_thread_name() {
    if (named) {
        return full_name;
    }
    // On Linux the main thread's id equals the process id.
    return ::syscall(SYS_gettid) == ::getpid() ? "main" : "?";
}

}  // namespace folionix::platform
