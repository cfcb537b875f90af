/*
 * Checks that one running program listens on a local socket and takes over the files that later
 * launches are asked to open. Other launches are played by a probe program run as a child process,
 * whose printed lines tell the outcome of the election and the paths it received; some tests hold
 * the election in their own process instead. Requests are JSON sent over the socket, answered with
 * "ok" when accepted and with silence when refused. A test has to read "listening" from the probe
 * before sending, since the socket may not exist earlier.
 */
#include "app/single_instance.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace folionix::app::single_instance {
namespace {

namespace fs = std::filesystem;

// Another launch of the program, as a child process whose standard output we read.
class Launch {
public:
    // The probe gets just the folder and falls back to its own default name, instance-s1.sock,
    // which must stay the same as the name in the fixture's location. If exec fails, the child
    // exits and next_line() returns an empty string.
    explicit Launch(const fs::path& folder) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::execl(SINGLE_INSTANCE_PROBE, SINGLE_INSTANCE_PROBE, folder.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent's copy of the write end has to be closed before this point, or reading would
        // wait forever after the child is gone instead of seeing the end of the stream.
        out_ = ::fdopen(fds[0], "r");
    }
    // A listening probe loops without end, so it has to be killed, and waiting for it leaves no
    // zombie. The check on the id matters: after a failed fork it is -1, and kill with -1 signals
    // every process the user may reach.
    ~Launch() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_) std::fclose(out_);
    }
    // Blocks until the child prints a line or ends; an empty string means that the stream is over
    // or was never opened.
    std::string next_line() {
        char buffer[4096];
        if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return "";
        std::string line(buffer);
        if (line.ends_with('\n')) line.pop_back();
        return line;
    }

private:
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
};

// Sends one request and returns whatever came back before the listener closed the connection.
std::string send_request(const fs::path& socket_path, std::string_view request,
                         bool shut_write = true) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds leaves the zero from the initialisation as
    // terminator.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // Kept different from an empty reply, so that tests can tell "nobody listens" from
        // "connected but refused".
        return "(no connection)";
    }
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a connection closed by the listener into an error result; without it
        // SIGPIPE would end the test program.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the listener may stop reading an oversized request
        sent += static_cast<std::size_t>(n);
    }
    // Closes just the sending half: the listener sees the end of the request while the reply can
    // still come back.
    if (shut_write) ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buffer[64];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
    ::close(fd);
    return reply;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // The temporary path is kept short because a socket address has room for about a hundred
    // characters. The "Quib" folder is not created here, so the election has to make it.
    void SetUp() override {
        char pattern[] = "/tmp/fx-si-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        location_ = {dir_ / "Quib", dir_ / "Quib" / "instance-s1.sock",
                     dir_ / "Quib" / "instance-s1.lock"};
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    Location location_;
};

TEST_F(SingleInstanceTest, SecondLaunchFindsListenerWhichQueuesOpenRequest) {
    Launch first(location_.folder);
    ASSERT_EQ(first.next_line(), "listening");
    Launch second(location_.folder);
    EXPECT_EQ(second.next_line(), "off");

    EXPECT_EQ(send_request(location_.socket, R"({"open": ["a.pdf", "b.pdf"], "other": 1})" "\n"),
              "ok\n");
    // One request with two paths queues them in order, and its unknown "other" key does no harm.
    EXPECT_EQ(first.next_line(), "open a.pdf");
    EXPECT_EQ(first.next_line(), "open b.pdf");
    // No final line break: the end of the stream ends the request.
    EXPECT_EQ(send_request(location_.socket, R"({"open":["c.pdf"]})"), "ok\n");
    EXPECT_EQ(first.next_line(), "open c.pdf");

    struct stat st;
    ASSERT_EQ(::stat(location_.folder.c_str(), &st), 0);
    // The folder is created by the listener and must be open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// One bad entry spoils the whole request: next to the number 3, "a.pdf" is not queued either. The
// deeply nested case must be turned down without exhausting the stack, and the oversized path is
// cut inside its string, which leaves broken JSON.
TEST_F(SingleInstanceTest, BadRequestsGetNoReplyAndListenerGoesOn) {
    Launch listener(location_.folder);
    ASSERT_EQ(listener.next_line(), "listening");
    const std::string bad[] = {
        R"({"open": []})",
        R"({"open": [""]})",
        R"({"open": ["a.pdf", 3]})",
        R"({"open": "a.pdf"})",
        R"(["open"])",
        "{\"open\": [\"a",
        "{\"open\": [\"\xFF.pdf\"]}",
        std::string(100000, '[') + "\n",
        "{\"open\": [\"" + std::string(max_request_bytes, 'x') + "\"]}\n",
    };
    for (const std::string& request : bad) {
        EXPECT_EQ(send_request(location_.socket, request), "") << request.substr(0, 40);
    }
    EXPECT_EQ(send_request(location_.socket, R"({"open":["after.pdf"]})" "\n"), "ok\n");
    // Reading "after.pdf" as the very next line proves that none of the refused requests queued
    // anything.
    EXPECT_EQ(listener.next_line(), "open after.pdf");
    // Only the first 1 MiB is read: a request padded past it is taken as cut there.
    std::string padded = R"({"open":["cut.pdf"]})";
    // The JSON is complete well before the limit and just spaces are cut off, so this request is
    // accepted, unlike the oversized path above.
    padded.resize(max_request_bytes + 4096, ' ');
    EXPECT_EQ(send_request(location_.socket, padded), "ok\n");
    EXPECT_EQ(listener.next_line(), "open cut.pdf");
}

TEST_F(SingleInstanceTest, RequestFromAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    Launch listener(location_.folder);
    ASSERT_EQ(listener.next_line(), "listening");
    // Open the folder and socket up, so that only the peer check stands in the way.
    ::chmod(location_.folder.c_str(), 0777);
    ::chmod(location_.socket.c_str(), 0777);
    ::chmod(dir_.c_str(), 0777);
    // The child reports through its exit code: 0 for connected without a reply, 1 for a reply, 2
    // for no connection, 3 when the user could not be changed. It leaves with _exit, since
    // returning would run the destructors of the test and kill the listener.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setuid(65534) != 0) ::_exit(3);
        const std::string reply = send_request(location_.socket, R"({"open":["x.pdf"]})" "\n");
        ::_exit(reply == "" ? 0 : reply == "(no connection)" ? 2 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(send_request(location_.socket, R"({"open":["mine.pdf"]})" "\n"), "ok\n");
    // The refused "x.pdf" would have been printed first had it been queued.
    EXPECT_EQ(listener.next_line(), "open mine.pdf");
}

TEST_F(SingleInstanceTest, StaleSocketIsClearedAndNoOkWithoutConsumer) {
    fs::create_directories(location_.folder);
    // A socket file whose listener is gone, as a crashed instance leaves it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, location_.socket.c_str());
    // Closing a bound socket does not remove its file, so the path stays behind with nobody
    // answering, and a plain bind at the same path would fail.
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(dead);

    auto queue = elect_at(location_);
    ASSERT_NE(queue, nullptr);
    // Nothing would open the files yet, so the sender is not told they will open.
    EXPECT_EQ(send_request(location_.socket, R"({"open":["early.pdf"]})" "\n"), "");
    EXPECT_TRUE(queue->take().empty());

    int wakes = 0;
    queue->attach_consumer([&] { ++wakes; });
    EXPECT_EQ(send_request(location_.socket, R"({"open":["now.pdf"]})" "\n"), "ok\n");
    // send_request() returns once the connection is closed, so the path must be queued and the
    // wake-up called before that.
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue->take(), std::vector<std::string>{"now.pdf"});
}

// Releasing the queue has to give up both the socket and the claim on the place, otherwise the
// second election in this process would fail.
TEST_F(SingleInstanceTest, ReleasingTheQueueStopsTheListener) {
    auto queue = elect_at(location_);
    ASSERT_NE(queue, nullptr);
    queue->attach_consumer([] {});
    EXPECT_EQ(send_request(location_.socket, R"({"open":["a.pdf"]})" "\n"), "ok\n");
    queue.reset();
    // Nobody listens any more, and a new election takes the place over.
    EXPECT_EQ(send_request(location_.socket, R"({"open":["b.pdf"]})" "\n"), "(no connection)");
    EXPECT_NE(elect_at(location_), nullptr);
}

// A folder name of 120 characters already exceeds what a socket address can hold, so the result is
// null, the same as for "off", and not a shortened path.
TEST_F(SingleInstanceTest, OverlongSocketPathTurnsSingleInstanceOff) {
    const fs::path folder = dir_ / std::string(120, 'd');
    EXPECT_EQ(elect_at({folder, folder / "instance.sock", folder / "instance.lock"}), nullptr);
}

// An empty session counts as missing and lets the display decide. Colons, dots, slashes and "#"
// are dropped, so ":0.0" becomes "00"; if nothing is left, the name is plain "instance.sock". A
// session is marked with "s" and cut to 32 characters.
TEST(SocketName, UsesSessionThenDisplayReducedToSafeCharacters) {
    EXPECT_EQ(socket_name("3", ":0", false), "instance-s3.sock");
    EXPECT_EQ(socket_name(std::nullopt, "RDP-Tcp#12", false), "instance-RDP-Tcp12.sock");
    EXPECT_EQ(socket_name("", ":0.0", true), "portable-instance-00.sock");
    EXPECT_EQ(socket_name("/", "::", false), "instance.sock");
    EXPECT_EQ(socket_name(std::string(40, 'a'), std::nullopt, false),
              "instance-s" + std::string(32, 'a') + ".sock");
}

}  // namespace
}  // namespace folionix::app::single_instance
