#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/automation/link.hpp"

// The transport that feeds the automation link: a local stream socket, private to the user who
// runs the program. Each line a driver writes is one JSON request {"id", "method", "params"}; each
// reply is one line {"id", "result"} or {"id", "error"}, in the order replies become ready.
namespace folionix::ui::control {

// Names the socket when "--control" does not.
inline constexpr const char* socket_variable = "FOLIONIX_CONTROL_SOCKET";
inline constexpr std::size_t max_request_line_bytes = 1024 * 1024;
inline constexpr std::string_view log_target = "folionix::ui::control";

// The socket path: the "--control" value when given, else the environment variable; automation
// is off without either (or when the one chosen is empty).
std::optional<std::filesystem::path> socket_path(const std::optional<std::string>& control_value);

struct ParsedRequest {
    Json id;  // null when the driver sent none
    std::string method;
    Json params;
};
// One request line (without its line break). The error is the reply line for it.
std::expected<ParsedRequest, std::string> parse_request_line(std::string_view line);
// The reply line, with its line break.
std::string reply_line(const Json& id, const Reply& reply);

class SocketServer {
  public:
    // Listens at `path`: its folder is created 0700 when missing and must otherwise be a real
    // folder of this user that nobody else can enter; a stale socket left there is replaced; the
    // socket itself is 0600. Requests go to `requests`; `wake` runs after each one (any thread).
    static std::expected<std::unique_ptr<SocketServer>, std::string> start(
        const std::filesystem::path& path, std::shared_ptr<RequestQueue> requests,
        std::function<void()> wake);

    // Stops listening, closes every connection, waits for its threads and removes the socket.
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    struct Impl;

  private:
    explicit SocketServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace folionix::ui::control
