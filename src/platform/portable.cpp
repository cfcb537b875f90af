/*
 * Settles once per process whether the program's data goes beside the executable. detect looks for
 * a marker, makes the data folder and opens a probe file in it; current runs that on first use and
 * keeps the result, from which data_folder answers. A marker with an unusable folder gives
 * Unwritable, and data_folder then returns nothing, just as without a marker.
 */
#include "platform/portable.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/error.hpp"
#include "platform/folders.hpp"

namespace folionix::platform::portable {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view log_target = "folionix_ui::portable";

std::string os_text(int code) { return platform::Error::from_errno(code).to_string(); }

}  // namespace

std::optional<fs::path> find_marker(const fs::path& folder) {
    // The order of marker_names decides: with both files present, portable.txt is the one
    // reported.
    for (const char* name : marker_names) {
        fs::path candidate = folder / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

State detect(const std::optional<fs::path>& executable_folder) {
    if (!executable_folder) {
        return NotPortable{};
    }
    const auto marker = find_marker(*executable_folder);
    if (!marker) {
        return NotPortable{};
    }
    fs::path folder = *executable_folder / data_folder_name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Something other than a folder may hold the name without an error so far; it needs a code
    // here, since os_text turns that into the notice's reason.
    if (!ec && !fs::is_directory(folder, ec)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) {
        return Unwritable{*marker, folder, os_text(ec.value())};
    }
    // An existing folder may still refuse new files, so only creating one settles it.
    const fs::path probe = folder / write_probe_name;
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Unwritable{*marker, folder, os_text(errno)};
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return Portable{folder};
}

std::string fallback_notice(const Unwritable& state) {
    return fmt::format(
        "portable mode is off: {} was found, but {} can't be written ({}); settings are kept in "
        "the user folder instead",
        state.marker.string(), state.data_folder.string(), state.error);
}

const State& current() {
    // A static's initializer runs once even when threads race here, so the decision is logged
    // once; later marker changes go unnoticed.
    static const State decided = [] {
        State state = detect(platform::executable_folder());
        if (const auto* on = std::get_if<Portable>(&state)) {
            log::info(log_target, "portable mode: settings are kept in {}", on->data_folder.string());
        } else if (const auto* off = std::get_if<Unwritable>(&state)) {
            log::warn(log_target, "{}", fallback_notice(*off));
        }
        return state;
    }();
    return decided;
}

std::optional<fs::path> data_folder() {
    if (const auto* on = std::get_if<Portable>(&current())) {
        return on->data_folder;
    }
    return std::nullopt;
}

}  // namespace folionix::platform::portable
