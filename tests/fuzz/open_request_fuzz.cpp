// Reads arbitrary bytes as one request line sent to the running instance: nothing may crash,
// hang or grow without bound, and every path accepted is a non-empty text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/single_instance.hpp"

using namespace folionix::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto paths = single_instance::parse_open_request(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (paths) {
        for (const auto& path : *paths) {
            if (path.empty()) std::abort();
        }
    }
    return 0;
}
