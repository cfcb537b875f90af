#include "platform/termination_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "log/log.hpp"
#include "platform/thread_name.hpp"

namespace folionix::platform {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Made once and never destroyed: the listening thread and the handler may still reach it while
// the program's statics are being destroyed at its end.
struct Listener {
    int read_end = -1;
    int write_end = -1;
    pid_t owner = 0;
    std::atomic<bool> requested{false};
    std::mutex wake_mutex;
    std::function<void()> wake;
};

Listener* listener = nullptr;

// Only what is safe in a handler: a byte into the pipe, errno kept for the code it interrupted.
void on_ending_signal(int) {
    const int saved = errno;
    // A child forked and not yet past exec shares the pipe; its signals are not this program's.
    if (::getpid() == listener->owner) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(listener->write_end, &byte, 1);
    }
    errno = saved;
}

void hear_signals(Listener& heard) {
    set_current_thread_name("folionix-signals");
    char bytes[64];
    while (true) {
        const ssize_t got = ::read(heard.read_end, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        heard.requested.store(true);
        const std::lock_guard lock(heard.wake_mutex);
        if (heard.wake) heard.wake();
    }
}

// The pipe, its thread and the handlers; false (defaults kept) when one of them cannot be had.
bool start_listening() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        log::warn("folionix", "ending signals keep their default: no pipe: {}", std::strerror(errno));
        return false;
    }
    // A full pipe already holds a request; the handler must never block on it.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    auto* made = new Listener;
    made->read_end = ends[0];
    made->write_end = ends[1];
    made->owner = ::getpid();
    try {
        std::thread(hear_signals, std::ref(*made)).detach();
    } catch (const std::system_error& e) {
        log::warn("folionix", "ending signals keep their default: {}", e.what());
        ::close(ends[0]);
        ::close(ends[1]);
        delete made;
        return false;
    }
    listener = made;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
    return true;
}

}  // namespace

void listen_for_termination(std::function<void()> wake) {
    static const bool listening = start_listening();
    if (!listening) return;
    const std::lock_guard lock(listener->wake_mutex);
    listener->wake = std::move(wake);
}

void stop_waking_on_termination() {
    if (listener == nullptr) return;
    const std::lock_guard lock(listener->wake_mutex);
    listener->wake = nullptr;
}

bool take_termination_request() {
    return listener != nullptr && listener->requested.exchange(false);
}

bool termination_requested() { return listener != nullptr && listener->requested.load(); }

}  // namespace folionix::platform
