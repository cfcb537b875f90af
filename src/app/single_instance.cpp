/*
 * Lets one process listen on a Unix socket and take requests to open files from later launches.
 * The election tries for a lock file, probes the socket, removes a stale one and binds its own
 * before a thread starts serving. Each connection is checked for its user and read as one line of
 * JSON, and its paths go into a queue that a mutex guards between the listener thread and the
 * consumer. The sender gets "ok" only after the queue has accepted the paths.
 */
#include "app/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/panic_report.hpp"
#include "app/text.hpp"
#include "base/json_nesting.hpp"
#include "log/log.hpp"
#include "platform/error.hpp"
#include "platform/folders.hpp"
#include "platform/portable.hpp"
#include "platform/thread_name.hpp"
#include "platform/utf8.hpp"

namespace folionix::app::single_instance {

namespace fs = std::filesystem;

namespace {

// A request is an object holding an array; anything nested deeper is refused before parsing.
constexpr int max_request_nesting = 64;
// Bounds the file name: "portable-instance-s", 32 characters and ".sock" make 56 at most.
constexpr std::size_t max_name_characters = 32;

std::string os_text(int code) { return platform::Error::from_errno(code).to_string(); }

// Drops refused characters instead of replacing them: ":0" becomes "0", and slashes and dots
// vanish, so the result stays a single file name. Text without any kept character becomes empty,
// which sends socket_name to its next form.
std::string sanitise(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool keep = c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z');
        if (keep && out.size() < max_name_characters) out.push_back(c);
    }
    return out;
}

// The view points into the environment itself, so it holds only while nothing changes that
// variable.
std::optional<std::string_view> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !platform::is_valid_utf8(value)) return std::nullopt;
    return std::string_view(value);
}

bool fill_address(const fs::path& path, sockaddr_un& address) {
    const std::string& native = path.native();
    if (native.size() > max_socket_path_bytes) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The extra byte is the terminating zero; with a path of 107 bytes it fills sun_path exactly.
    std::memcpy(address.sun_path, native.c_str(), native.size() + 1);
    return true;
}

// Takes the election lock, retrying while another instance holds it. Returns the locked file.
int take_lock(const fs::path& lock_path) {
    // O_CLOEXEC matters for the lock too: a program started by exec would otherwise inherit the
    // open file and keep it locked after this process closed it.
    const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + lock_wait_limit;
    while (true) {
        // flock locks belong to the open file, like the election lock on other systems; fcntl
        // locks would belong to the whole process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return fd;
        }
        const int err = errno;
        // Only a lock held elsewhere is worth waiting for, with a try about every 10 ms for 5
        // seconds; another error gives up at once.
        if (err == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(lock_retry_pause);
            continue;
        }
        log::info(log_target, "single instance: no election lock ({})",
                  err == EWOULDBLOCK ? "lock acquisition failed because the operation would block"
                                     : "lock acquisition failed due to I/O error");
        ::close(fd);
        return -1;
    }
}

enum class Probe { Listening, Free, Failed };

// Connects to see whether an instance listens. A refused connection means a stale socket file.
Probe probe(const fs::path& socket_path, const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log::info(log_target, "single instance off: can't connect to {} ({})",
                  socket_path.string(), os_text(errno));
        return Probe::Failed;
    }
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc == 0) {
        return Probe::Listening;
    }
    if (err == ENOENT || err == ECONNREFUSED) {
        return Probe::Free;
    }
    // Anything else (a full backlog, a file we may not reach) is not proof of a dead instance.
    log::info(log_target, "single instance off: can't connect to {} ({})", socket_path.string(),
              os_text(err));
    return Probe::Failed;
}

// On failure, error holds the errno of the step that failed, saved before close can change it;
// elect_at uses it to tell an address in use from other errors.
int bind_listener(const sockaddr_un& address, int& error) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, listen_backlog) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    ::chmod(address.sun_path, 0600);
    return fd;
}

void make_private_folder(const fs::path& folder) {
    std::error_code ec;
    // create_directories returns true only when it made the folder, so an existing folder keeps
    // its permissions.
    if (fs::create_directories(folder, ec)) {
        ::chmod(folder.c_str(), 0700);
    }
}

// Reads up to a line break or the end of the stream, never more than 1 MiB: a longer request is
// cut there (and is then most likely no request at all).
std::expected<std::string, std::string> read_request(int fd) {
    std::string line;
    char buffer[8192];
    while (line.size() < max_request_bytes) {
        // Near the limit only the bytes still allowed are asked for: with 1,048,000 read, room is
        // 576.
        const std::size_t room = std::min(sizeof buffer, max_request_bytes - line.size());
        const ssize_t n = ::recv(fd, buffer, room, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_text(errno));
        }
        // A stream that ends without a line break still yields what came; an empty line is then
        // refused by parse_open_request.
        if (n == 0) {
            return line;
        }
        const std::size_t start = line.size();
        line.append(buffer, static_cast<std::size_t>(n));
        if (const auto end = line.find('\n', start); end != std::string::npos) {
            // Anything after the line break is dropped, as a connection carries one request.
            line.resize(end + 1);
            return line;
        }
    }
    return line;
}

std::expected<void, std::string> send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the view shrinks by what went out. MSG_NOSIGNAL
        // turns a closed peer into an error instead of a SIGPIPE, which would by default end the
        // process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(os_text(errno));
        if (n == 0) return std::unexpected(std::string("failed to write whole buffer"));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Takes one connection from the user check to the answer. A failure before the last step returns
// without sending "ok", and serve logs the reason.
std::expected<void, std::string> handle(int fd, SharedQueue& queue) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return std::unexpected(os_text(errno));
    }
    // The kernel recorded these credentials when the peer connected; they don't depend on what the
    // peer sends.
    if (peer.uid != ::geteuid()) {
        return std::unexpected(std::string("the request came from another user"));
    }
    // The division gives whole seconds, here 5000 / 1000 = 5. A limit under 1000 ms would become
    // zero, which means no time limit to the socket.
    const timeval limit{static_cast<time_t>(io_time_limit.count() / 1000), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

    auto line = read_request(fd);
    if (!line) return std::unexpected(line.error());
    auto paths = parse_open_request(*line);
    if (!paths) return std::unexpected(paths.error());
    if (!queue.offer(*paths)) {
        return std::unexpected(std::string("nothing takes open requests now"));
    }
    return send_all(fd, "ok\n");
}

// The queue and the thread that listens for it. The last queue handle's release stops the thread
// and waits for it, so the program never ends with the listener still running: a thread alive
// while the process exits races the exit handlers (the leak checker's among them).
struct Listening {
    SharedQueue queue;
    int listener = -1;
    // Written by the destructor and read by the listener thread, hence atomic.
    std::atomic<bool> stopping = false;
    std::thread thread;

    ~Listening() {
        // Must come before the shutdown: a thread woken earlier would find it false and go round
        // again.
        stopping = true;
        // Wakes the thread from accept; it sees `stopping` and returns.
        ::shutdown(listener, SHUT_RDWR);
        // The thread is not joinable when starting it failed. Closing waits for the join, so the
        // thread can't call accept4 on a descriptor number that has been reused.
        if (thread.joinable()) thread.join();
        ::close(listener);
    }
};

// Serves one connection at a time; other senders wait in the listen backlog meanwhile.
void serve(Listening& listening) {
    while (!listening.stopping) {
        const int fd = ::accept4(listening.listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Checked again because the flag may have changed during the wait; a connection that
        // arrives while stopping is closed unanswered.
        if (listening.stopping) {
            if (fd >= 0) ::close(fd);
            return;
        }
        std::expected<void, std::string> outcome;
        if (fd < 0) {
            if (errno == EINTR) continue;
            outcome = std::unexpected(os_text(errno));
        } else {
            outcome = handle(fd, listening.queue);
            ::close(fd);
        }
        if (!outcome) {
            log::warn(log_target, "single instance: a launch's request failed ({})",
                      outcome.error());
            // Keeps a lasting accept error, such as having no free descriptors, from spinning the
            // loop and flooding the log.
            std::this_thread::sleep_for(pause_after_bad_request);
        }
    }
}

}  // namespace

void SharedQueue::attach_consumer(Wake wake) {
    std::lock_guard lock(mutex_);
    consumer_ = std::move(wake);
}

// Paths already accepted stay in the list, and take still returns them.
void SharedQueue::detach_consumer() {
    std::lock_guard lock(mutex_);
    consumer_.reset();
}

bool SharedQueue::offer(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    if (!consumer_) {
        return false;
    }
    paths_.insert(paths_.end(), paths.begin(), paths.end());
    // An empty callback still counts as a consumer, which then gets paths but no wake-up. As the
    // call runs under the mutex, detach_consumer can't return while a wake-up is in progress.
    if (*consumer_) {
        (*consumer_)();
    }
    return true;
}

std::vector<std::string> SharedQueue::take() {
    std::lock_guard lock(mutex_);
    // The exchange leaves an empty list behind, so a queued path is handed out once.
    return std::exchange(paths_, {});
}

std::string socket_name(std::optional<std::string_view> session_id,
                        std::optional<std::string_view> display, bool portable) {
    std::string name;
    // Session "3" gives "instance-s3.sock"; with no usable session, display ":3" gives
    // "instance-3.sock". The "s" keeps these two apart.
    if (const std::string session = session_id ? sanitise(*session_id) : ""; !session.empty()) {
        name = "instance-s" + session + ".sock";
    } else if (const std::string shown = display ? sanitise(*display) : ""; !shown.empty()) {
        name = "instance-" + shown + ".sock";
    } else {
        name = "instance.sock";
    }
    return portable ? "portable-" + name : name;
}

std::optional<Location> location_from_environment() {
    const auto runtime = platform::runtime_dir();
    if (!runtime) {
        return std::nullopt;
    }
    Location location;
    location.folder = *runtime / "Quib";
    location.socket =
        location.folder / socket_name(env("XDG_SESSION_ID"), env("DISPLAY"),
                                      platform::portable::data_folder().has_value());
    // The lock takes the socket's name, so each session has its own: "instance-s3.sock" goes with
    // "instance-s3.lock".
    location.lock = fs::path(location.socket).replace_extension("lock");
    return location;
}

QueueHandle elect() {
    const auto location = location_from_environment();
    return location ? elect_at(*location) : nullptr;
}

// The caller gets null both when another instance listens and when the election fails, and can't
// tell the two apart.
QueueHandle elect_at(const Location& location) {
    sockaddr_un address;
    if (!fill_address(location.socket, address)) {
        log::info(log_target, "single instance off: the socket path {} is too long",
                  location.socket.string());
        return nullptr;
    }
    make_private_folder(location.folder);
    // A result of -1 does not end the election: it goes on without the lock, and the probe and the
    // bind decide.
    const int lock_fd = take_lock(location.lock);
    // Closing the lock file releases the lock, whatever the outcome.
    struct LockRelease {
        int fd;
        ~LockRelease() {
            if (fd >= 0) ::close(fd);
        }
    } release{lock_fd};

    // Another round follows a removal refused with EACCES or an address found in use. It probes
    // afresh, so an instance that began to listen in between is noticed and left in place.
    for (int attempt = 0; attempt < connect_attempts; ++attempt) {
        switch (probe(location.socket, address)) {
            case Probe::Listening: return nullptr;
            case Probe::Failed: return nullptr;
            case Probe::Free: break;
        }
        // bind refuses a path that exists, even a stale socket, so the file has to go first.
        // ENOENT only means there was nothing to remove.
        if (::unlink(location.socket.c_str()) != 0 && errno != ENOENT) {
            if (errno == EACCES) {
                std::this_thread::sleep_for(refused_removal_pause);
                continue;
            }
            log::info(log_target, "single instance off: can't clear {} ({})",
                      location.socket.string(), os_text(errno));
            return nullptr;
        }
        // Changes nothing while the folder exists; had it been removed since the first call, bind
        // would fail.
        make_private_folder(location.folder);
        int error = 0;
        const int listener = bind_listener(address, error);
        if (listener < 0) {
            if (error == EADDRINUSE) continue;
            log::info(log_target, "single instance off: can't listen at {} ({})",
                      location.socket.string(), os_text(error));
            return nullptr;
        }
        // From here this object owns the socket, and an early return closes it through the
        // destructor.
        auto listening = std::make_shared<Listening>();
        listening->listener = listener;
        try {
            // The thread gets a raw pointer because a shared one would keep the object alive from
            // its own thread, and the destructor that stops the thread would never run.
            listening->thread = std::thread([raw = listening.get()] {
                platform::set_current_thread_name("single-instance");
                run_reporting([&] { serve(*raw); });
            });
        } catch (const std::system_error& e) {
            log::warn(log_target, "single instance off: no listener thread ({})", e.what());
            return nullptr;  // the listener closes with `listening`
        }
        // The handles share ownership of the whole: the thread lives as long as the queue does.
        return QueueHandle(listening, &listening->queue);
    }
    return nullptr;
}

std::expected<std::vector<std::string>, std::string> parse_open_request(std::string_view line) {
    if (!platform::is_valid_utf8(line)) {
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    }
    const std::string not_open = "not an open request";
    // The cast matters for bytes above 127: as negative values they would be outside what
    // std::isspace accepts.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
        line.remove_suffix(1);
    }
    if (base::json_nesting_exceeds(line, max_request_nesting)) {
        return std::unexpected(not_open);
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) {
        return std::unexpected(not_open);
    }
    const auto open = json.find("open");
    // {"open":["/a.pdf"]} passes, while {"open":[]} and {"open":"/a.pdf"} are refused; other keys
    // are ignored.
    if (open == json.end() || !open->is_array() || open->empty()) {
        return std::unexpected(not_open);
    }
    std::vector<std::string> paths;
    for (const auto& element : *open) {
        // One bad element refuses the whole request, so no part of it reaches the queue.
        if (!element.is_string() || element.get_ref<const std::string&>().empty()) {
            return std::unexpected(not_open);
        }
        paths.push_back(element.get<std::string>());
    }
    return paths;
}

}  // namespace folionix::app::single_instance
