#include "ui/commands/child_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

extern char** environ;

namespace folionix::ui::commands {

namespace {

// A clipboard owner that doesn't answer must not hold the window for long.
constexpr auto child_output_time_limit = std::chrono::seconds(5);

void reap_child_process(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string_view child_failure_text(ChildFailure failure) {
    switch (failure) {
    case ChildFailure::NotFound: return "the program isn't installed";
    case ChildFailure::Failed: return "the program failed";
    case ChildFailure::TooLarge: return "the data is too large";
    case ChildFailure::TimedOut: return "the program didn't answer in time";
    }
    return "the program failed";
}

std::expected<std::vector<std::uint8_t>, ChildFailure> child_output(
    const std::vector<std::string>& argv, std::size_t max_bytes) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::unexpected(ChildFailure::Failed);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (started != 0) {
        ::close(pipe_ends[0]);
        return std::unexpected(started == ENOENT ? ChildFailure::NotFound : ChildFailure::Failed);
    }

    std::vector<std::uint8_t> output;
    std::optional<ChildFailure> failure;
    const auto deadline = std::chrono::steady_clock::now() + child_output_time_limit;
    std::uint8_t chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failure = ChildFailure::TimedOut;
            break;
        }
        pollfd waiting{pipe_ends[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            failure = ready == 0 ? ChildFailure::TimedOut : ChildFailure::Failed;
            break;
        }
        const ssize_t got = ::read(pipe_ends[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (output.size() + static_cast<std::size_t>(got) > max_bytes) {
            failure = ChildFailure::TooLarge;
            break;
        }
        output.insert(output.end(), chunk, chunk + got);
    }
    ::close(pipe_ends[0]);
    if (failure) {
        ::kill(pid, SIGKILL);
        reap_child_process(pid);
        return std::unexpected(*failure);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // posix_spawnp reports a missing program as exit status 127 on some C libraries.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return std::unexpected(ChildFailure::NotFound);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::unexpected(ChildFailure::Failed);
    return output;
}

}  // namespace folionix::ui::commands
