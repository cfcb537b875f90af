#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/error.hpp"

// An archive built in memory for the office packages: entries stored or deflated, a fixed
// date so the same package always gives the same bytes, no ZIP64.
namespace folionix::engine::office {

// What the archive's 16-bit count and 32-bit sizes and offsets can describe.
inline constexpr std::uint64_t kZipMaxEntries = 65'535;
inline constexpr std::uint64_t kZipMaxBytes = 0xFFFF'FFFF;

// Why an archive past those limits is refused.
inline constexpr std::string_view kZipTooLarge =
    "the export is too large for its file format, whose package holds at most 65,535 parts "
    "and 4 GiB";

class ZipWriter {
public:
    void add_entry(std::string_view name, std::span<const std::uint8_t> data, bool compress);
    void add_entry(std::string_view name, std::string_view text, bool compress);
    // The whole archive; the writer is empty afterwards. Fails when the entries went past what
    // the archive's fields can describe, rather than give a file whose counts have wrapped.
    Result<std::vector<std::uint8_t>> finish();

private:
    std::vector<std::uint8_t> archive_;
    std::vector<std::uint8_t> central_;
    std::uint64_t count_ = 0;
    bool too_large_ = false;  // once set, entries are only counted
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
void zip_header(std::vector<std::uint8_t>& out, bool central, const ZipEntryFacts& entry);

}  // namespace folionix::engine::office
