// FOLIONIX_ALONE: a class of its header holds a type local to this file, which a unity batch
// would read as a header's own (GCC warns of its linkage there).
#include "ui/automation/socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "base/json_nesting.hpp"
#include "log/log.hpp"
#include "platform/error.hpp"
#include "platform/thread_name.hpp"

namespace folionix::ui::control {

namespace fs = std::filesystem;

namespace {

constexpr int listen_backlog = 16;
// sun_path holds 108 bytes with its terminating zero.
constexpr std::size_t max_socket_path_bytes = 107;

std::string os_text(int code) {
    return platform::Error::from_errno(code).to_string();
}

// Returns false for a path that is empty or does not fit. The copy takes size() + 1 bytes, so the
// longest path of 107 bytes fills sun_path exactly, with its terminating zero.
bool fill_address(const fs::path& path, sockaddr_un& address) {
    const std::string& native = path.native();
    if (native.empty() || native.size() > max_socket_path_bytes)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.c_str(), native.size() + 1);
    return true;
}

// The socket's folder must keep other users out: ours, a real folder, no access for others.
std::expected<void, std::string> private_folder(const fs::path& folder) {
    // Creates the last folder of the path alone; a missing parent is an error. A folder that
    // already exists goes on to the checks below, as does one just made.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(
            fmt::format("can't create the folder {} ({})", folder.string(), os_text(errno)));
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &info) != 0) {
        return std::unexpected(fmt::format("can't read {} ({})", folder.string(), os_text(errno)));
    }
    // The mask 077 covers the rights of group and others: a folder of mode 0750 leaves 050 and is
    // refused, while 0700 leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        return std::unexpected(fmt::format(
            "the folder {} must be a folder of this user that only this user can open (mode 0700)",
            folder.string()));
    }
    return {};
}

// Removes a socket nobody listens at; refuses to touch anything else.
std::expected<void, std::string> clear_stale(const fs::path& path, const sockaddr_un& address) {
    struct stat info {};
    // Usually there is simply nothing at the path; any other trouble with it is left for bind to
    // report.
    if (::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    if (!S_ISSOCK(info.st_mode)) {
        return std::unexpected(fmt::format("{} exists and is not a socket", path.string()));
    }
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return std::unexpected(os_text(errno));
    // A connection that succeeds proves a listener. A failed one marks the socket as stale, and it
    // has to be unlinked because bind does not replace an existing file.
    const bool live =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    if (live) {
        return std::unexpected(fmt::format("another program listens at {}", path.string()));
    }
    ::unlink(path.c_str());
    return {};
}

// Requests are shallow; anything nested deeper is refused before parsing.
constexpr int max_request_nesting = 128;

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a driver that has gone
// away into an error return; the SIGPIPE raised otherwise would by default end the whole program.
bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// One driver's connection: a reader thread turns lines into requests, a writer thread sends the
// replies that the interface thread hands over (which must never wait on the driver).
struct Connection : std::enable_shared_from_this<Connection> {
    // Owned by the connection and closed in the destructor alone, so the number can't be reused
    // for another file while a thread still works with it.
    int fd = -1;
    // Guards outgoing and closed. The descriptor is set before the threads start and is read
    // without the lock.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> outgoing;
    bool closed = false;
    std::thread reader;
    std::thread writer;

    // Both threads must have been joined by now, which finish() does: destroying a std::thread
    // that is still joinable terminates the program.
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }

    // May be called from any thread. It only queues the line, so the caller never waits for the
    // network; once the connection is closed the line is dropped silently.
    void post(std::string line) {
        {
            std::lock_guard lock(mutex);
            if (closed)
                return;
            outgoing.push_back(std::move(line));
        }
        ready.notify_one();
    }

    // Sets the flag to stop the writer and shuts the socket down to wake a reader blocked in recv
    // or a writer blocked in send. Calling it again does no harm, and finish() relies on that
    // after the reader has closed the connection itself.
    void close() {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        ready.notify_one();
        ::shutdown(fd, SHUT_RDWR);
    }

    bool is_closed() {
        std::lock_guard lock(mutex);
        return closed;
    }

    // Closes and waits for both threads; never called from either of them.
    void finish() {
        close();
        if (reader.joinable())
            reader.join();
        if (writer.joinable())
            writer.join();
    }

    void write_loop() {
        platform::set_current_thread_name("control-write");
        std::unique_lock lock(mutex);
        while (true) {
            ready.wait(lock, [&] { return closed || !outgoing.empty(); });
            // The wait ends on closed or on a queued line, so an empty queue here means closed.
            if (outgoing.empty())
                return;
            std::string line = std::move(outgoing.front());
            outgoing.pop_front();
            // The lock is released while sending; otherwise a driver that reads slowly would hold
            // up post() and with it the interface thread.
            lock.unlock();
            const bool sent = send_all(fd, line);
            lock.lock();
            // Later posts are dropped from here on, and the accept loop sees the flag and collects
            // the connection. The reader may still be blocked until finish() shuts the socket
            // down.
            if (!sent) {
                closed = true;
                return;
            }
        }
    }

    void read_loop(const std::shared_ptr<RequestQueue>& requests,
                   const std::function<void()>& wake) {
        platform::set_current_thread_name("control-read");
        std::string buffer;
        char chunk[4096];
        while (true) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            // 0 means that the driver has closed its end. An unfinished last line, one without its
            // line break, is discarded.
            if (n <= 0)
                break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t end;
            // Reads don't follow line boundaries: if a chunk leaves "A\nB" in the buffer, "A" is
            // taken as a line and "B" waits for the next chunk.
            while ((end = buffer.find('\n')) != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.find_first_not_of(" \t") == std::string::npos)
                    continue;
                take(line, requests, wake);
            }
            // Measured after the complete lines are gone, so many short requests sent together
            // don't add up to the limit; it bounds the one line still growing.
            if (buffer.size() > max_request_line_bytes) {
                post(reply_line(nullptr,
                                std::unexpected(std::string("the request is longer than 1 MiB"))));
                break;
            }
        }
        // Marks the connection closed on whichever way the loop ended, so that the writer wakes
        // and the accept loop can collect it.
        close();
    }

    void take(std::string_view line, const std::shared_ptr<RequestQueue>& requests,
              const std::function<void()>& wake) {
        auto parsed = parse_request_line(line);
        if (!parsed) {
            post(std::move(parsed.error()));
            return;
        }
        // The queued request holds a weak pointer so that it doesn't keep a finished connection
        // alive; a reply that comes after the connection is gone is dropped.
        std::weak_ptr<Connection> self = weak_from_this();
        Json id = parsed->id;
        requests->push(
            {std::move(parsed->method), std::move(parsed->params), [self, id](Reply reply) {
                 if (auto connection = self.lock()) {
                     connection->post(reply_line(id, reply));
                 }
             }});
        // Comes after the push, so whoever is woken finds the request in the queue.
        if (wake)
            wake();
    }
};

}  // namespace

struct SocketServer::Impl {
    fs::path path;
    int listener = -1;
    std::shared_ptr<RequestQueue> requests;
    std::function<void()> wake;
    // Guards stopping and connections. The path, listener, queue and wake function are set before
    // the acceptor thread starts and are not changed while it runs.
    std::mutex mutex;
    bool stopping = false;
    std::list<std::shared_ptr<Connection>> connections;
    std::thread acceptor;

    void accept_loop() {
        platform::set_current_thread_name("control-accept");
        while (true) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                std::lock_guard lock(mutex);
                // The destructor shuts the listener down, which makes accept4 fail; this flag
                // tells that from a real error.
                if (stopping)
                    return;
                log::warn(log_target, "automation: accept failed ({})", os_text(errno));
                continue;
            }
            ucred peer{};
            socklen_t size = sizeof peer;
            // The kernel supplies the peer's user, so this check doesn't depend on file modes. It
            // also refuses root, whom those modes don't stop, unless the program runs as root
            // itself.
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
                peer.uid != ::geteuid()) {
                log::warn(log_target, "automation: refused a connection from another user");
                ::close(fd);
                continue;
            }
            auto connection = std::make_shared<Connection>();
            connection->fd = fd;
            std::lock_guard lock(mutex);
            // The destructor has already taken the list by then, so a connection added now would
            // never be finished.
            if (stopping)
                return;  // the connection closes its socket as it goes
            // Ended connections are collected when the next one arrives, or else by the
            // destructor. Joining under this mutex can't deadlock on it, as the connection's own
            // code locks just its own mutex.
            std::erase_if(connections, [](const std::shared_ptr<Connection>& c) {
                if (!c->is_closed())
                    return false;
                c->finish();
                return true;
            });
            // Each thread holds a shared pointer, so the connection outlives both loops. The
            // threads start before the connection enters the list, so finish() always finds them
            // there to join.
            connection->writer = std::thread([connection] { connection->write_loop(); });
            connection->reader =
                std::thread([connection, q = requests, w = wake] { connection->read_loop(q, w); });
            connections.push_back(std::move(connection));
        }
    }
};

std::optional<fs::path> socket_path(const std::optional<std::string>& control_value) {
    if (control_value) {
        // An empty value doesn't fall back to the variable, so it turns automation off even when
        // the variable is set.
        if (control_value->empty())
            return std::nullopt;
        return fs::path(*control_value);
    }
    const char* value = std::getenv(socket_variable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return fs::path(value);
}

std::expected<ParsedRequest, std::string> parse_request_line(std::string_view line) {
    if (base::json_nesting_exceeds(line, max_request_nesting)) {
        return std::unexpected(
            reply_line(nullptr, std::unexpected(std::string("the request nests too deeply"))));
    }
    // The false turns exceptions off; bad input comes back as a discarded value instead.
    Json request = Json::parse(line, nullptr, false);
    if (request.is_discarded()) {
        return std::unexpected(
            reply_line(nullptr, std::unexpected(std::string("the request is not valid JSON"))));
    }
    // Taken before the checks so that the error can carry it: {"id": 7} without a method is
    // answered with id 7, an array with id null.
    Json id = request.is_object() && request.contains("id") ? request["id"] : Json();
    if (!request.is_object() || !request.contains("method") || !request["method"].is_string()) {
        return std::unexpected(reply_line(
            id, std::unexpected(std::string("a request is an object with a method text"))));
    }
    ParsedRequest parsed;
    parsed.id = std::move(id);
    parsed.method = request["method"].get<std::string>();
    if (request.contains("params"))
        parsed.params = std::move(request["params"]);
    return parsed;
}

// Without indentation the dump stays on one line, and line breaks inside texts are escaped, so the
// one added at the end is the only one and marks where the reply stops.
std::string reply_line(const Json& id, const Reply& reply) {
    Json line = Json::object();
    line["id"] = id;
    if (reply) {
        line["result"] = *reply;
    } else {
        line["error"] = reply.error();
    }
    // Invalid UTF-8 in a text (a label, a path) is replaced rather than failing the reply.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

SocketServer::SocketServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::expected<std::unique_ptr<SocketServer>, std::string> SocketServer::start(
    const fs::path& path, std::shared_ptr<RequestQueue> requests, std::function<void()> wake) {
    sockaddr_un address;
    if (!fill_address(path, address)) {
        return std::unexpected(
            fmt::format("the socket path {} is empty or too long", path.string()));
    }
    // A bare file name such as "ctl.sock" lies in the current folder, which must then pass the
    // same privacy check.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (auto ok = private_folder(folder); !ok)
        return std::unexpected(ok.error());
    if (auto ok = clear_stale(path, address); !ok)
        return std::unexpected(ok.error());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::unexpected(os_text(errno));
    // The mode is narrowed before listen, and nobody can connect until listen has run.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, listen_backlog) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return std::unexpected(
            fmt::format("can't listen at {} ({})", path.string(), os_text(error)));
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->listener = fd;
    impl->requests = std::move(requests);
    impl->wake = std::move(wake);
    // The thread gets the plain pointer; moving the unique_ptr into the server leaves the Impl at
    // the same address.
    Impl* raw = impl.get();
    impl->acceptor = std::thread([raw] { raw->accept_loop(); });
    log::info(log_target, "automation: listening at {}", path.string());
    return std::unique_ptr<SocketServer>(new SocketServer(std::move(impl)));
}

// The order matters: set the flag, wake the acceptor by shutdown, join it, and only then close the
// listener, whose number must not be reused while accept4 may still run. After the join no new
// connection can appear, so finishing those taken from the list covers them all. Must not run on a
// connection's thread, for instance from within wake, as it would wait for itself.
SocketServer::~SocketServer() {
    std::list<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        connections = std::move(impl_->connections);
    }
    ::shutdown(impl_->listener, SHUT_RDWR);
    if (impl_->acceptor.joinable())
        impl_->acceptor.join();
    ::close(impl_->listener);
    for (const auto& connection : connections) {
        connection->finish();
    }
    ::unlink(impl_->path.c_str());
}

}  // namespace folionix::ui::control
