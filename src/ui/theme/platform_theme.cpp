/*
 * Learns the desktop's theme and animation settings by running command-line tools and parsing what
 * they print. A query asks the settings portal through gdbus and, without a usable reply, asks
 * gsettings; for the theme, an environment variable can decide before either. The watch runs such
 * a query from poll, on another thread when in the background, and holds the result as its answer
 * between reads.
 */
#include "ui/theme/platform_theme.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace folionix::ui::theme {

namespace {

// How long one desktop service may take to answer, in seconds (the `timeout` program's form).
constexpr const char* service_timeout = "1";

// Runs a program with its arguments (no shell) and returns what it printed, when it exited with 0.
std::optional<std::string> output_of(std::vector<const char*> argv) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of spawned programs; the child's copy on standard
    // output, made by the dup2 action, lacks the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr,
                                     const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close before the read loop, otherwise read would never see end
    // of file after the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    std::array<char, 256> buffer{};
    for (;;) {
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        // Once 4096 bytes are held, further output is read and dropped, so the child can't block
        // on a full pipe. The size is checked before appending, so the text may reach 4351 bytes.
        // An interrupted read is tried again.
        if (n > 0 && out.size() < 4096) {
            out.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || (n < 0 && errno != EINTR)) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // `timeout` exits with 124 when it stops a tool, so a slow service ends here as no answer,
    // whatever it printed before.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<bool> dark_from_portal_reply(std::string_view reply) {
    const std::size_t at = reply.find("uint32 ");
    if (at == std::string_view::npos)
        return std::nullopt;
    // The 7 is the length of "uint32 ". From "(<<uint32 1>>,)" this leaves "1>>,)", then "1" after
    // the cut. Comparing the whole run of digits keeps 10 from passing as 1.
    std::string_view rest = reply.substr(at + 7);
    const std::size_t end = rest.find_first_not_of("0123456789");
    rest = rest.substr(0, end);
    if (rest == "1")
        return true;
    if (rest == "2")
        return false;
    return std::nullopt;
}

std::optional<bool> dark_from_color_scheme(std::string_view value) {
    // gsettings ends its output with a newline, which goes here; the single quotes it prints
    // around a string stay and are part of the comparisons below.
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    if (value == "'prefer-dark'")
        return true;
    // 'default' counts as light here, whereas the portal's 0 gives no answer.
    if (value == "'prefer-light'" || value == "'default'")
        return false;
    return std::nullopt;
}

std::optional<std::optional<bool>> dark_from_override(const char* value) {
    if (value == nullptr)
        return std::nullopt;
    const std::string_view v = value;
    if (v == "dark")
        return std::optional<bool>{true};
    if (v == "light")
        return std::optional<bool>{false};
    // The outer optional says whether the variable decides, the inner one what it decides.
    // In-place construction fills the outer with an empty inner; a plain nullopt would mean the
    // variable decides nothing.
    if (v == "none")
        return std::optional<std::optional<bool>>{std::in_place};
    return std::nullopt;
}

namespace {

// Both services live on the session bus. Without one, asking would make the desktop libraries
// start a bus of their own, which outlives the program: no desktop session, no answer.
bool session_bus_known() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr)
        return false;
    std::error_code ec;
    // With the error code passed in, a path that can't be examined counts as no bus instead of
    // throwing.
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// One yes-or-no setting of the desktop: the settings portal's reply under `portal_namespace`
// first, then GNOME's interface schema through gsettings, each read by its own parser.
std::optional<bool> desktop_setting(const char* portal_namespace, const char* key,
                                    std::optional<bool> (*from_portal)(std::string_view),
                                    std::optional<bool> (*from_gsettings)(std::string_view)) {
    if (!session_bus_known())
        return std::nullopt;
    if (auto reply = output_of({"timeout", service_timeout, "gdbus", "call", "--session", "--dest",
                                "org.freedesktop.portal.Desktop", "--object-path",
                                "/org/freedesktop/portal/desktop", "--method",
                                "org.freedesktop.portal.Settings.Read", portal_namespace, key})) {
        // A reply the parser can't turn into a value, such as a colour scheme of 0, falls through
        // to gsettings.
        if (auto value = from_portal(*reply))
            return value;
    }
    if (auto value = output_of({"timeout", service_timeout, "gsettings", "get",
                                "org.gnome.desktop.interface", key})) {
        return from_gsettings(*value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> query_platform_dark() {
    if (auto forced = dark_from_override(std::getenv(platform_theme_variable)))
        return *forced;
    return desktop_setting("org.freedesktop.appearance", "color-scheme", dark_from_portal_reply,
                           dark_from_color_scheme);
}

std::optional<bool> bool_from_settings_reply(std::string_view reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == ' '))
        reply.remove_suffix(1);
    // One parser serves both sources: the bare word is gsettings' form, the bracketed ones are the
    // portal's, with the value wrapped in one or two variants.
    if (reply == "true" || reply == "(<<true>>,)" || reply == "(<true>,)")
        return true;
    if (reply == "false" || reply == "(<<false>>,)" || reply == "(<false>,)")
        return false;
    return std::nullopt;
}

std::optional<bool> query_platform_animations() {
    return desktop_setting("org.gnome.desktop.interface", "enable-animations",
                           bool_from_settings_reply, bool_from_settings_reply);
}

PlatformThemeWatch::PlatformThemeWatch(Query query, bool background)
    : query_(std::move(query)), background_(background) {}

std::optional<bool> PlatformThemeWatch::poll(double now) {
    // The zero wait only tests for completion, so a running read doesn't hold up the caller. get()
    // leaves the future invalid, which lets the next read start.
    if (pending_.valid() &&
        pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        answer_ = pending_.get();
    }
    // The first poll asks at once because asked_at_ starts far in the past. A read still running
    // blocks another, so no two overlap, however slow the desktop is.
    if (!query_ || pending_.valid() || now - asked_at_ < interval_seconds)
        return answer_;
    asked_at_ = now;
    if (background_) {
        // A future from std::async waits in its destructor, so destroying the watch during a read
        // blocks until that read ends.
        pending_ = std::async(std::launch::async, query_);
    } else {
        answer_ = query_();
    }
    return answer_;
}

}  // namespace folionix::ui::theme
