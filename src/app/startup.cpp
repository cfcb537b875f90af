/*
 * Takes a launch from its arguments to an exit code. The logger comes first so that later steps
 * can report, and old data folders are moved before the log file is opened in the data folder. The
 * window runs through a callback that builds new options and a new application on each call, as
 * run_window may call it twice.
 */
#include "app/startup.hpp"

#include <fmt/core.h>

#include "app/create_app.hpp"
#include "app/data_folders.hpp"
#include "app/native_options.hpp"
#include "app/logger.hpp"
#include "app/panic_report.hpp"
#include "engine/session/version.hpp"

namespace folionix::app {

int main_routine(std::span<const std::string> arguments, engine::ReadableCheck readable_check) {
    Logger* logger = install_logger();
    install_panic_report();

    CommandLine command_line = parse_command_line(arguments);
    if (command_line.version) {
        fmt::print("Quib Pro {}\n", engine::version());
        std::fflush(stdout);
        return 0;
    }
    Prepared prepared;
    prepared.args = std::move(command_line.args);
    rejoin_split_names(prepared.args.files);

    move_old_data_folders(old_data_folder_moves());
    if (const auto folder = data_folder(); folder && logger != nullptr) {
        logger->open_log_file(*folder);
    }
    make_absolute(prepared.args.files);
    prepared.queue = single_instance::elect();
    prepared.renderer = renderer_choice_from_environment();

    bool application_created = false;
    // Arguments and queue are passed without std::move, since a second run with OpenGL needs them
    // again.
    const WindowRun run = [&](Backend backend) -> std::expected<void, WindowError> {
        auto ran = ui::run_native_window(native_options(backend == Backend::Gpu),
                                         create_app(prepared.args, application_created,
                                                    prepared.queue, readable_check));
        if (!ran) return std::unexpected(WindowError{ran.error().gpu_backend_failed, ran.error().text});
        return {};
    };
    auto result = run_window(prepared.renderer, application_created, run);
    // If this is the last handle, the listener thread has ended before the result is reported.
    prepared.queue.reset();
    if (!result) {
        fmt::print(stderr, "the window could not run: {}\n", result.error().text);
        return 1;
    }
    return 0;
}

}  // namespace folionix::app
