#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace folionix::testing_support {

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Edits a single-face font in memory, so one fixture yields the variants a test needs. FreeType
// does not check table checksums, so the edited bytes still load.
class SfntBytes {
  public:
    explicit SfntBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Writes a big-endian 16-bit value at the offset inside the table.
    void put16(std::string_view tag, std::size_t at, int value) {
        const std::size_t start = entry(tag, 8);
        bytes_[start + at] = static_cast<std::uint8_t>((value >> 8) & 0xff);
        bytes_[start + at + 1] = static_cast<std::uint8_t>(value & 0xff);
    }

    // Declares the table shorter than it is.
    void set_length(std::string_view tag, std::uint32_t length) {
        std::size_t at = directory_entry(tag) + 12;
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes_[at++] = static_cast<std::uint8_t>(length >> shift);
        }
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::size_t directory_entry(std::string_view tag) const {
        const std::size_t tables = bytes_[4] << 8 | bytes_[5];
        for (std::size_t i = 0; i < tables; ++i) {
            const std::size_t at = 12 + 16 * i;
            if (std::memcmp(bytes_.data() + at, tag.data(), 4) == 0)
                return at;
        }
        throw std::runtime_error("no such table");
    }
    // The table's offset, read from its directory entry's field at `field`.
    std::size_t entry(std::string_view tag, std::size_t field) const {
        const std::size_t at = directory_entry(tag) + field;
        return std::size_t{bytes_[at]} << 24 | std::size_t{bytes_[at + 1]} << 16 |
               std::size_t{bytes_[at + 2]} << 8 | bytes_[at + 3];
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace folionix::testing_support
