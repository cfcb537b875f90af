#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// An archive built in memory for the office packages: entries stored or deflated, a fixed
// date so the same package always gives the same bytes, no ZIP64 (the writers stay far below
// its limits).
namespace folionix::engine::office {

class ZipWriter {
public:
    void add_entry(std::string_view name, std::span<const std::uint8_t> data, bool compress);
    void add_entry(std::string_view name, std::string_view text, bool compress);
    // The whole archive; the writer is empty afterwards.
    std::vector<std::uint8_t> finish();

private:
    std::vector<std::uint8_t> archive_;
    std::vector<std::uint8_t> central_;
    std::uint16_t count_ = 0;
};

// The header of one entry: the 30-byte local form, or with `central` the 46-byte form of the
// central directory, which also records where the local header starts.
struct ZipEntryFacts {
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t size = 0;
    std::string_view name;
    std::uint32_t local_offset = 0;
};
void append_zip_header(std::vector<std::uint8_t>& out, bool central, const ZipEntryFacts& entry);

}  // namespace folionix::engine::office
