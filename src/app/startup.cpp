#include "app/startup.hpp"

#include <fmt/core.h>

#include "app/data_folders.hpp"
#include "app/logger.hpp"
#include "app/panic_report.hpp"
#include "app/version.hpp"

namespace folionix::app {

int main_routine(std::span<const std::string> arguments) {
    Logger* logger = install_logger();
    install_panic_report();

    CommandLine command_line = parse_command_line(arguments);
    if (command_line.version) {
        fmt::print("Quib {}\n", version_text);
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

    // The window runs here (run_window with the toolkit's runner) and takes the prepared state;
    // until it exists the program ends after start-up.
    fmt::print(stderr, "the window is not available in this build; try --version\n");
    return 0;
}

}  // namespace folionix::app
