// The large files made by the shared make-perf-files.sh, for benchmarks that run beside a peer.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "cos/byte_buffer.hpp"

namespace folionix::bench {

// Where make-perf-files.sh put its files: PERF_DIR or /tmp/perf.
inline std::filesystem::path perf_dir() {
    const char* dir = std::getenv("PERF_DIR");
    return std::filesystem::path(dir ? dir : "/tmp/perf");
}

// big.pdf (8,496 pages).
inline std::filesystem::path big_file() {
    return perf_dir() / "big.pdf";
}

// source2e.pdf (1,221 pages of text, rules and Type 1 fonts).
inline std::filesystem::path source2e_file() {
    return perf_dir() / "source2e.pdf";
}

// The bytes of big.pdf; none when it has not been made.
inline std::optional<cos::SharedBuffer> big_bytes() {
    std::ifstream in(big_file(), std::ios::binary);
    if (!in)
        return std::nullopt;
    return cos::make_buffer(cos::Bytes((std::istreambuf_iterator<char>(in)), {}));
}

}  // namespace folionix::bench
