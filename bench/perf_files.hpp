// The large files made by the shared make-perf-files.sh, for benchmarks that run beside a peer.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "cos/byte_buffer.hpp"

namespace folionix::bench {

// big.pdf (8,496 pages), in PERF_DIR or /tmp/perf.
inline std::filesystem::path big_file() {
    const char* dir = std::getenv("PERF_DIR");
    return std::filesystem::path(dir ? dir : "/tmp/perf") / "big.pdf";
}

// The bytes of big.pdf; none when it has not been made.
inline std::optional<cos::SharedBuffer> big_bytes() {
    std::ifstream in(big_file(), std::ios::binary);
    if (!in)
        return std::nullopt;
    return cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {}));
}

}  // namespace folionix::bench
