/*
 * Lists the print server's queues and opens one queue's settings dialog over the desktop's session
 * bus. Listing drops instances and blank names, sorts, removes repeats and only then marks the
 * default. Opening checks the name, then that the settings program is on PATH, then runs gdbus as
 * a child and waits for it to exit. No state is kept between calls, and a failure to open comes
 * back as a SpoolError with a readable reason.
 */
#include "tolvo/print/printers.hpp"

#include <fmt/format.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tolvo/print/cups_dests.hpp"

extern char** environ;

namespace folionix::tolvo_print {

namespace {

// The printer settings program of the desktop. Its command line opens no printer's dialog: its
// session service does, and starts the program when it isn't running.
constexpr const char* kSettingsProgram = "system-config-printer";
constexpr const char* kSettingsService = "org.fedoraproject.Config.Printing";
constexpr const char* kSettingsObject = "/org/fedoraproject/Config/Printing";
constexpr const char* kSettingsMethod = "org.fedoraproject.Config.Printing.PrinterPropertiesDialog";
// How long the service may take to show the dialog, starting the program on the way.
constexpr const char* kServiceSeconds = "25";

// Tries each PATH folder in turn and stops at the first where access() grants execute permission;
// with PATH unset nothing is found.
bool on_path(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // An empty entry, as in "/bin::/usr/bin", means the current directory to a shell; here it
        // is skipped.
        if (folder.empty())
            continue;
        const std::string file = fmt::format("{}/{}", folder, program);
        if (::access(file.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// The first line the child wrote to its error output, read to its end.
std::string first_line(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Past 4096 bytes the loop keeps reading but drops the data: a child facing a full pipe
        // would block and never exit.
        if (text.size() < 4096)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

Result<void> could_not_open(std::string_view reason) {
    return std::unexpected(
        SpoolError{fmt::format("the printer's preferences could not be opened: {}", reason)});
}

// Asks the settings service for the printer's dialog and waits for its answer.
Result<void> ask_settings_service(std::string_view name) {
    // No shell sits in between, but gdbus parses the quoted name itself, so it must hold no quote
    // or backslash; open_printer_preferences refuses those.
    std::vector<std::string> command = {"gdbus", "call", "--session", "--timeout",
                                        kServiceSeconds, "--dest", kSettingsService,
                                        "--object-path", kSettingsObject, "--method",
                                        kSettingsMethod, "uint32 0",
                                        fmt::format("'{}'", name)};
    // These pointers lead into the strings of command, which must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int errors[2];
    // Both ends close in the child at exec; the copy made on its standard error lacks the flag and
    // stays open.
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return could_not_open(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next, or the read below would never see the end of the
    // pipe.
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);
    // posix_spawnp returns the error number itself and need not set errno.
    if (status != 0) {
        ::close(errors[0]);
        return could_not_open(status == ENOENT ? "the session bus tool (gdbus) is not installed"
                                               : std::strerror(status));
    }
    // Read to the end before waiting: in the other order a child with much to say could hang both
    // processes.
    const std::string said = first_line(errors[0]);
    ::close(errors[0]);
    int exit = 0;
    while (::waitpid(pid, &exit, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(exit) && WEXITSTATUS(exit) == 0)
        return {};
    return could_not_open(fmt::format("the printer settings program did not answer ({})",
                                      said.empty() ? "no reason given" : said));
}

bool blank(std::string_view name) {
    return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<PrinterInfo> list_printers() {
    const CupsDests dests;
    std::vector<PrinterInfo> printers;
    for (int i = 0; i < dests.count(); ++i) {
        cups_dest_t* dest = dests.at(i);
        // An instance is a saved set of options under the same queue name, not another printer.
        if (dest->instance || !dest->name || blank(dest->name))
            continue;
        printers.push_back({dest->name, false, printer_duplex(dest)});
    }
    // Equal names end up side by side, as std::unique needs, and in the server's order, so the
    // first one listed is kept.
    std::stable_sort(printers.begin(), printers.end(),
                     [](const PrinterInfo& a, const PrinterInfo& b) { return a.name < b.name; });
    printers.erase(
        std::unique(printers.begin(), printers.end(),
                    [](const PrinterInfo& a, const PrinterInfo& b) { return a.name == b.name; }),
        printers.end());
    if (const auto fallback = dests.default_name())
        for (PrinterInfo& printer : printers)
            printer.is_default = printer.name == *fallback;
    return printers;
}

Result<void> open_printer_preferences(std::string_view name) {
    if (name.empty() || name.find_first_of("\"'\\") != std::string_view::npos)
        return std::unexpected(SpoolError{"not a printer name"});
    if (!on_path(kSettingsProgram))
        return could_not_open(
            fmt::format("the printer settings program ({}) is not installed", kSettingsProgram));
    return ask_settings_service(name);
}

}  // namespace folionix::tolvo_print
