// Another launch for the single-instance tests: elects at the given place and reports the outcome
// on standard output ("listening" or "off"); a listener then prints each path it is asked to open.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "app/single_instance.hpp"

using namespace folionix::app::single_instance;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    const std::string name = argc > 2 ? argv[2] : "instance-s1.sock";
    Location location{folder, folder / name, (folder / name).replace_extension("lock")};
    auto queue = elect_at(location);
    std::printf("%s\n", queue ? "listening" : "off");
    std::fflush(stdout);
    if (!queue) return 0;
    queue->attach_consumer({});
    while (true) {
        for (const auto& path : queue->take()) {
            std::printf("open %s\n", path.c_str());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
