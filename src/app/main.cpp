#include <string>
#include <vector>

#include "app/startup.hpp"
#include "engine_mupdf/readable_check.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return folionix::app::main_routine(arguments, folionix::engine_mupdf::readable_check());
}
