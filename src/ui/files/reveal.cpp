/*
 * Shows a file in the file manager by running external programs in turn until one exits with
 * status 0. The calling thread only builds the commands and checks that some program exists; a
 * detached worker runs them and waits. A late failure travels back through one atomic flag, which
 * the interface collects with take_reveal_failure after being woken.
 */
#include "ui/files/reveal.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "log/log.hpp"
#include "platform/worker_registry.hpp"

// POSIX leaves this declaration to the program; the spawned commands inherit this environment.
extern char** environ;

namespace folionix::ui::files {

namespace {

bool uri_safe_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// A program name found on the search path.
bool on_search_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // Without a colon the count is npos, which takes the whole remainder as the last folder.
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && ::access(fmt::format("{}/{}", dir, program).c_str(), X_OK) == 0) {
            return true;
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// Runs one command with its arguments passed as given (no shell) and waits for its status.
bool run_and_wait(const std::vector<std::string>& command) {
    // The pointers borrow the strings in `command`, which must stay alive and unchanged until the
    // spawn; the null entry ends the list.
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null, so the programs neither read the application's
    // input nor write into its output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The call returns its error number directly instead of setting errno, hence the comparison
    // with 0.
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal counts as failed, and the next command gets its turn.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::atomic<bool> reveal_failure{false};

}  // namespace

std::string file_uri(const std::filesystem::path& absolute) {
    std::string uri = "file://";
    for (const char ch : absolute.string()) {
        // Plain char may be signed; the conversion keeps bytes above 0x7F positive, so "é" in
        // UTF-8 becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (uri_safe_byte(c)) {
            uri += ch;
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri;
}

// The URI sits inside a single-quoted array literal that gdbus parses. A quote in the file name
// arrives as %27 and so cannot end the literal early.
std::vector<std::vector<std::string>> reveal_commands(const std::filesystem::path& absolute) {
    return {
        {"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
         "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
         fmt::format("['{}']", file_uri(absolute)), ""},
        {"xdg-open", absolute.parent_path().string()},
    };
}

bool start_detached(std::vector<std::vector<std::string>> commands, void (*wake)() noexcept) {
    bool any = false;
    for (const auto& command : commands)
        any = any || on_search_path(command.front());
    if (!any)
        return false;
    // The lambda owns the commands because the thread outlives this call.
    std::thread(platform::counted_worker([commands = std::move(commands), wake] {
        for (const auto& command : commands) {
            if (run_and_wait(command))
                return;
        }
        log::warn("folionix::ui::files", "no file manager could show the file");
        // Stored before the wake, so the frame it triggers already finds the flag set.
        reveal_failure.store(true);
        if (wake != nullptr)
            wake();
    })).detach();
    return true;
}

bool take_reveal_failure() {
    // Reading and clearing are one atomic step, so a failure is reported once; failures that pile
    // up before the call merge into one.
    return reveal_failure.exchange(false);
}

std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path,
                                                        const RevealStarter& start) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec || !start(reveal_commands(absolute))) {
        return std::unexpected(std::string(i18n::tr(reveal_failed)));
    }
    return {};
}

}  // namespace folionix::ui::files
