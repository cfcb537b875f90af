#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One instance per desktop session listens on a local socket for requests to open files. The
// election at start-up decides, under a lock file, whether this process becomes that listener.
namespace folionix::app::single_instance {

inline constexpr std::string_view log_target = "folionix::single_instance";
inline constexpr std::size_t max_request_bytes = 1024 * 1024;
inline constexpr auto io_time_limit = std::chrono::milliseconds(5000);
inline constexpr auto lock_wait_limit = std::chrono::seconds(5);
inline constexpr auto lock_retry_pause = std::chrono::milliseconds(10);
inline constexpr int connect_attempts = 3;
inline constexpr auto refused_removal_pause = std::chrono::milliseconds(50);
inline constexpr auto pause_after_bad_request = std::chrono::milliseconds(100);
inline constexpr int listen_backlog = 128;
// sun_path holds 108 bytes with its terminating zero.
inline constexpr std::size_t max_socket_path_bytes = 107;

// The paths that requests asked to open, in arrival order, shared between the listener thread
// and the window that opens them.
//
// Hand-over: the window attaches itself as the consumer with a wake-up callback (which must not
// touch the queue: it runs with the list locked) and takes the paths on its next frame. Until a
// consumer is attached, and after it detaches, the listener refuses requests without "ok", so a
// sender is never told that files will open when nothing would open them.
class SharedQueue {
public:
    using Wake = std::function<void()>;

    void attach_consumer(Wake wake);
    void detach_consumer();

    // Appends and wakes the consumer; false (nothing appended) when no consumer is attached.
    bool offer(const std::vector<std::string>& paths);
    // Removes and returns every queued path.
    std::vector<std::string> take();

private:
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::optional<Wake> consumer_;
};

// Releasing the last handle of an elected queue stops its listener thread and waits for it.
using QueueHandle = std::shared_ptr<SharedQueue>;

struct Location {
    std::filesystem::path folder;
    std::filesystem::path socket;
    std::filesystem::path lock;
};

// "instance-s{session}.sock", "instance-{display}.sock" or "instance.sock", with "portable-" in
// front in portable mode. Session and display are reduced to "-", digits and ASCII letters.
std::string socket_name(std::optional<std::string_view> session_id,
                        std::optional<std::string_view> display, bool portable);

// The socket in the "Quib" folder of the runtime folder; none when there is no runtime folder.
std::optional<Location> location_from_environment();

// Elects at the given place. Returns the queue when this process now listens, else nothing.
QueueHandle elect_at(const Location& location);
// Elects at the session's place; single instance is off without a runtime folder.
QueueHandle elect();

// Checks one request line: an object whose "open" holds a non-empty array of non-empty strings.
// Error texts: "stream did not contain valid UTF-8", "not an open request".
std::expected<std::vector<std::string>, std::string> parse_open_request(std::string_view line);

}  // namespace folionix::app::single_instance
