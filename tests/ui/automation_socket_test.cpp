/*
 * Talks to a real server over a Unix socket in a temporary folder, and checks the line and path
 * functions directly. A client sends lines ending in a newline; the server reads them in the
 * background, answers malformed ones itself, and puts good ones in the shared RequestQueue. The
 * test plays the consumer: it takes a request and calls its reply, which sends a line back to the
 * client. Folder and file permissions decide whether a server starts at all.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_files.hpp"
#include "ui/automation/socket.hpp"

namespace folionix::ui::control {
namespace {

namespace fs = std::filesystem;

// Returns a connected descriptor that the caller must close, or -1 with nothing left open.
int connect_to(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads byte by byte so that nothing after the newline is consumed and the next reply stays in the
// socket for the next call. It blocks until a newline, the end of the connection or an error, and
// then returns what it has.
std::string read_line(int fd) {
    std::string line;
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        line += c;
    return line;
}

// Waits for the server's reader to hand over a request.
std::optional<Request> next_request(RequestQueue& queue) {
    // Polls up to 500 times, 10 ms apart, so it gives up after about five seconds. Only the first
    // request of a batch is returned and the rest are dropped, so send one valid request at a
    // time.
    for (int i = 0; i < 500; ++i) {
        auto taken = queue.take_all();
        if (!taken.empty())
            return std::move(taken.front());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(AutomationSocket, RequestLinesInRepliesOutPrivateToTheUser) {
    const folionix::testing::TempFolder temp("folionix-control");
    // The test does not create "run"; the server has to make it, with the mode checked below.
    const fs::path socket = temp.path() / "run" / "control.sock";
    auto queue = std::make_shared<RequestQueue>();
    // Atomic because the wake callback can run on a thread of the server.
    std::atomic<int> wakes = 0;
    auto server = SocketServer::start(socket, queue, [&] { ++wakes; });
    ASSERT_TRUE(server) << server.error();

    struct stat info {};
    ASSERT_EQ(::stat(socket.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const int fd = connect_to(socket);
    ASSERT_GE(fd, 0);
    // All three lines go out in one send, so the server has to split them at the newlines.
    const std::string lines =
        "{\"id\": 7, \"method\": \"ui.state\", \"params\": {\"a\": 1}}\n"
        "not json\n"
        "{\"id\": \"x\", \"params\": {}}\n";
    ASSERT_EQ(::send(fd, lines.data(), lines.size(), 0), static_cast<ssize_t>(lines.size()));

    // Both bad lines are answered while the valid first request still waits for its reply, so
    // replies need not follow the order of the lines. The id is null when the JSON cannot be read,
    // and is echoed otherwise.
    EXPECT_EQ(read_line(fd), R"({"error":"the request is not valid JSON","id":null})");
    EXPECT_EQ(read_line(fd), R"({"error":"a request is an object with a method text","id":"x"})");
    auto request = next_request(*queue);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "ui.state");
    EXPECT_EQ(request->params.dump(), R"({"a":1})");
    EXPECT_GE(wakes.load(), 1);
    request->reply(Json{{"ok", true}});
    EXPECT_EQ(read_line(fd), R"({"id":7,"result":{"ok":true}})");
    ::close(fd);

    // Letting go of the server also removes its socket file.
    server->reset();
    EXPECT_FALSE(fs::exists(socket));
}

TEST(AutomationSocket, RefusesFoldersOthersCanEnterAndPathsThatAreNotSockets) {
    const folionix::testing::TempFolder temp("folionix-control");
    ::chmod(temp.path().c_str(), 0755);
    auto queue = std::make_shared<RequestQueue>();
    EXPECT_FALSE(SocketServer::start(temp.path() / "control.sock", queue, {}));

    ::chmod(temp.path().c_str(), 0700);
    std::ofstream(temp.path() / "file.sock") << "x";
    // The folder is now private, so this refusal comes from the plain file at the path.
    const auto refused = SocketServer::start(temp.path() / "file.sock", queue, {});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("is not a socket"), std::string::npos);

    // a socket nobody listens at any more is replaced
    const fs::path stale = temp.path() / "stale.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    // Binding creates the file and closing the descriptor leaves it behind, which makes the stale
    // socket.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // The server must stay alive in this variable for the last check, which needs a live listener.
    auto server = SocketServer::start(stale, queue, {});
    ASSERT_TRUE(server) << server.error();
    // and a live one is not taken over
    EXPECT_FALSE(SocketServer::start(stale, queue, {}));
}

TEST(AutomationSocket, RequestLines) {
    // Any JSON value may serve as the id; a missing one reads as null.
    const auto parsed = parse_request_line(R"({"id": [1], "method": "ui.type", "params": null})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->id.dump(), "[1]");
    EXPECT_TRUE(parsed->params.is_null());
    EXPECT_TRUE(parse_request_line(R"({"method": "ui.state"})")->id.is_null());
    // With the outer object this nests 201 levels deep. The error carries a null id although the
    // line names 1.
    const std::string deep = R"({"id": 1, "method": "ui.state", "params": )" +
                             std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_EQ(parse_request_line(deep).error(),
              "{\"error\":\"the request nests too deeply\",\"id\":null}\n");
    // a bracket inside a text does not count
    const std::string quoted = R"({"id": 1, "method": ")" + std::string(200, '[') + R"("})";
    EXPECT_TRUE(parse_request_line(quoted));
    // The byte 0xff never occurs in valid UTF-8; it is replaced by U+FFFD, the bytes ef bf bd, so
    // a reply can still be written.
    EXPECT_EQ(reply_line(2, std::string("\xff")), "{\"id\":2,\"result\":\"\xef\xbf\xbd\"}\n");
}

TEST(AutomationSocket, PathFromTheControlOptionFirst) {
    ::setenv(socket_variable, "/run/env.sock", 1);
    EXPECT_EQ(socket_path(std::string("/run/arg.sock")), fs::path("/run/arg.sock"));
    EXPECT_EQ(socket_path(std::nullopt), fs::path("/run/env.sock"));
    // The variable is still set here, so an empty option means no socket and does not fall back to
    // the environment.
    EXPECT_EQ(socket_path(std::string()), std::nullopt);
    ::unsetenv(socket_variable);
    EXPECT_EQ(socket_path(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace folionix::ui::control
