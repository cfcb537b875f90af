/*
 * Builds a ZIP archive in two growing buffers, one with each local header followed by its data,
 * the other with the matching central directory headers. An entry's checksum, stored bytes and
 * sizes are worked out before either buffer is touched, so an entry is written to both or to
 * neither. Finishing joins the two buffers, adds the end record and empties the writer for reuse.
 * A limit exceeded on the way is remembered and reported only then, since adding an entry returns
 * nothing.
 */
#include "engine/office/zip_writer.hpp"

#include <zlib.h>

namespace folionix::engine::office {
namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8Names = 0x0800;
// The day fills the low five bits, the month the next four and the years since 1980 the rest: (0
// << 9) | (1 << 5) | 1 = 0x0021.
constexpr std::uint16_t kDosDate = 0x0021;  // 1 January 1980: the same bytes whenever written

// Low byte first, as ZIP fields are; bits above the sixteenth are dropped, so callers must keep
// values in range.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first: 0x04034b50 comes out as 50 4B 03 04.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Raw deflate (no zlib wrapper), level 6.
std::vector<std::uint8_t> deflate_raw(std::span<const std::uint8_t> data) {
    z_stream stream{};
    // The negative window size is what leaves out zlib's header and trailer, which a ZIP entry
    // must not contain.
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to what deflate really produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

void zip_header(std::vector<std::uint8_t>& out, bool central, const ZipEntryFacts& entry) {
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central) put16(out, kVersion);  // made by: MS-DOS attributes
    put16(out, kVersion);
    put16(out, kUtf8Names);
    put16(out, entry.method);
    put16(out, 0);  // time 00:00:00
    put16(out, kDosDate);
    put32(out, entry.crc);
    put32(out, entry.compressed_size);
    put32(out, entry.size);
    put16(out, static_cast<std::uint32_t>(entry.name.size()));
    put16(out, 0);  // extra field
    if (central) {
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, entry.local_offset);
    }
    out.insert(out.end(), entry.name.begin(), entry.name.end());
}

void ZipWriter::add_entry(std::string_view name, std::span<const std::uint8_t> data,
                          bool compress) {
    // Counted before the checks, so the 65,536th entry trips the limit while the 65,535th still
    // passes.
    ++count_;
    // zlib takes 32-bit lengths, and the header fields are 32-bit too.
    if (too_large_ || count_ > kZipMaxEntries || data.size() > kZipMaxBytes ||
        archive_.size() > kZipMaxBytes || name.size() > 0xFFFF) {
        too_large_ = true;
        return;
    }
    // An empty span may have a null pointer, so the checksum of no bytes, 0, is given directly.
    const std::uint32_t crc = data.empty()
                                  ? 0
                                  : static_cast<std::uint32_t>(::crc32(
                                        ::crc32(0, nullptr, 0), data.data(),
                                        static_cast<uInt>(data.size())));
    std::vector<std::uint8_t> deflated;
    if (compress) deflated = deflate_raw(data);
    const std::span<const std::uint8_t> stored =
        compress ? std::span<const std::uint8_t>(deflated) : data;
    // The offset is the archive's size before this entry is appended, which is where its local
    // header will start.
    const ZipEntryFacts facts{static_cast<std::uint16_t>(compress ? 8 : 0), crc,
                              static_cast<std::uint32_t>(stored.size()),
                              static_cast<std::uint32_t>(data.size()), name,
                              static_cast<std::uint32_t>(archive_.size())};
    // Deflating can make incompressible data slightly larger, so the stored size needs its own
    // check even after the input passed.
    if (stored.size() > kZipMaxBytes) {
        too_large_ = true;
        return;
    }
    zip_header(archive_, false, facts);
    archive_.insert(archive_.end(), stored.begin(), stored.end());
    zip_header(central_, true, facts);
}

void ZipWriter::add_entry(std::string_view name, std::string_view text, bool compress) {
    add_entry(name,
              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size()),
              compress);
}

Result<std::vector<std::uint8_t>> ZipWriter::finish() {
    // The central directory's end must still be addressable: its offset and size are 32-bit.
    const bool fits = !too_large_ && archive_.size() <= kZipMaxBytes &&
                      central_.size() <= kZipMaxBytes - archive_.size();
    // Both sizes are read before the buffers are moved from.
    const auto offset = static_cast<std::uint32_t>(archive_.size());
    const auto size = static_cast<std::uint32_t>(central_.size());
    const auto count = static_cast<std::uint32_t>(count_);
    std::vector<std::uint8_t> out = std::move(archive_);
    archive_.clear();
    std::vector<std::uint8_t> central = std::move(central_);
    central_.clear();
    count_ = 0;
    too_large_ = false;
    // Comes after the reset, so a refused archive also leaves the writer empty and usable.
    if (!fits) return std::unexpected(Error::message(std::string(kZipTooLarge)));
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk, then entries in all: the same number, as the archive is one disk.
    put16(out, count);
    put16(out, count);
    put32(out, size);
    put32(out, offset);
    put16(out, 0);
    return out;
}

}  // namespace folionix::engine::office
