#include <fmt/core.h>

#include <string_view>

#include "app/version.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            fmt::print("Quib {}\n", folionix::app::version_text);
            return 0;
        }
    }
    fmt::print(stderr, "the window is not available in this build; try --version\n");
    return 0;
}
