#include "tolvo/print/printers.hpp"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "tolvo/print/cups_dests.hpp"

extern char** environ;

namespace folionix::tolvo_print {

namespace {

// The printer settings program of the desktop.
constexpr const char* kSettingsProgram = "system-config-printer";

bool blank(std::string_view name) {
    return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<PrinterInfo> list_printers() {
    const CupsDests dests;
    std::vector<PrinterInfo> printers;
    for (int i = 0; i < dests.count(); ++i) {
        cups_dest_t* dest = dests.at(i);
        if (dest->instance || !dest->name || blank(dest->name))
            continue;
        printers.push_back({dest->name, false, printer_duplex(dest)});
    }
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
    if (name.empty() || name.find('"') != std::string_view::npos)
        return std::unexpected(SpoolError{"not a printer name"});
    std::string program = kSettingsProgram;
    std::string option = "--configure-printer";
    std::string printer(name);
    char* argv[] = {program.data(), option.data(), printer.data(), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, kSettingsProgram, nullptr, nullptr, argv, environ);
    if (status == ENOENT)
        return std::unexpected(SpoolError{fmt::format(
            "the printer's preferences could not be opened: the printer settings program ({}) "
            "is not installed",
            kSettingsProgram)});
    if (status != 0)
        return std::unexpected(SpoolError{fmt::format(
            "the printer's preferences could not be opened: {}", std::strerror(status))});
    // Nothing waits for the window; a thread of its own reaps the program when it closes.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return {};
}

}  // namespace folionix::tolvo_print
