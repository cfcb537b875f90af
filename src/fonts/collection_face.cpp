/*
 * Copies one face of a font file into a standalone sfnt, taking its bytes through a reader
 * function so that the same code serves a file in memory and one on disk. The face's directory is
 * located first, then its records are filtered, and then the chosen tables are copied behind a
 * rebuilt directory. A failed read at any step gives up the whole face, so no partly copied
 * program is returned.
 */
#include "fonts/collection_face.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "fonts/sfnt_bytes.hpp"

namespace folionix::fonts {

namespace {

constexpr std::size_t kDirectoryHeader = 12;
constexpr std::size_t kTableRecord = 16;

// Bytes of a font file: `length` bytes at `offset`, none when they are not all there.
using FileBytes = std::function<std::optional<cos::Bytes>(std::uint64_t offset, std::size_t length)>;

std::optional<std::uint32_t> read_be(std::span<const std::uint8_t> p, std::size_t at,
                                     std::size_t width) {
    // Compares with what is left instead of adding `at` and `width`, a sum that could wrap.
    if (at > p.size() || p.size() - at < width)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | p[at + i];
    return value;
}

std::optional<std::uint32_t> read_be(const FileBytes& file, std::uint64_t at, std::size_t width) {
    const auto bytes = file(at, width);
    return bytes ? read_be(*bytes, 0, width) : std::nullopt;
}

// The collection tag isn't among these, so an offset that leads to another collection header is
// refused in face_program.
bool is_face_version(std::uint32_t version) {
    return version == 0x00010000 || version == 0x4F54544F /* OTTO */ ||
           version == 0x74727565 /* true */;
}

// Where the table directory of face `index` starts, none when the file has no such face.
std::optional<std::uint64_t> face_start(const FileBytes& file, std::uint32_t index) {
    const auto tag = read_be(file, 0, 4);
    if (!tag)
        return std::nullopt;
    if (is_face_version(*tag))
        return index == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    if (*tag != 0x74746366 /* ttcf */)
        return std::nullopt;
    const auto count = read_be(file, 8, 4);
    if (!count || index >= *count || index >= kMaxCollectionFaces)
        return std::nullopt;
    // The 32-bit offsets follow the 12-byte collection header, so that of face 2 is read at 12 + 4
    // * 2 = 20.
    return read_be(file, 12 + 4 * std::uint64_t{index}, 4);
}

// Face `index` as a program of its own made of the tables `keep` accepts, read from the file
// table by table.
std::optional<cos::Bytes> face_program(const FileBytes& file, std::uint32_t index,
                                       const std::function<bool(std::uint32_t)>& keep) {
    const auto start = face_start(file, index);
    if (!start)
        return std::nullopt;
    const auto header = file(*start, kDirectoryHeader);
    const auto version = header ? read_be(*header, 0, 4) : std::nullopt;
    const auto tables = header ? read_be(*header, 4, 2) : std::nullopt;
    if (!version || !is_face_version(*version) || !tables || *tables == 0)
        return std::nullopt;
    // All records are read at once, which is why the reads below can be dereferenced unchecked.
    const auto records = file(*start + kDirectoryHeader, kTableRecord * *tables);
    if (!records)
        return std::nullopt;
    struct Record {
        std::uint32_t tag, checksum, offset, length;
    };
    std::vector<Record> kept;
    for (std::uint32_t t = 0; t < *tables; ++t) {
        const std::size_t at = kTableRecord * t;
        const Record r{*read_be(*records, at, 4), *read_be(*records, at + 4, 4),
                       *read_be(*records, at + 8, 4), *read_be(*records, at + 12, 4)};
        if (keep(r.tag))
            kept.push_back(r);
    }

    // The directory is copied with the tables' new offsets; checksums stay valid as the bytes
    // of each table are unchanged.
    const std::size_t directory = kDirectoryHeader + kTableRecord * kept.size();
    cos::Bytes out(header->begin(), header->end());
    // The count is stored high byte first and fits 16 bits, since no more tables are kept than the
    // 16-bit count read above.
    out[4] = static_cast<std::uint8_t>(kept.size() >> 8);
    out[5] = static_cast<std::uint8_t>(kept.size());
    cos::Bytes data;
    for (const Record& r : kept) {
        // Checked before the read, so an oversized length costs no allocation. Tables that share
        // bytes in the file count once for each record.
        if (directory + data.size() + r.length > kMaxCollectionFaceBytes)
            return std::nullopt;
        // Table offsets count from the start of the file, not of the face, even in a collection.
        auto bytes = file(r.offset, r.length);
        if (!bytes)
            return std::nullopt;
        put_u32(out, r.tag);
        put_u32(out, r.checksum);
        // Records go to `out` and contents to `data`, so a table's place is the directory's size
        // plus the data so far. With two tables the directory takes 12 + 2 * 16 = 44 bytes; a
        // first table of 10 bytes lies at 44 and the second at 56.
        put_u32(out, static_cast<std::uint32_t>(directory + data.size()));
        put_u32(out, r.length);
        data.insert(data.end(), bytes->begin(), bytes->end());
        // Pads each table to a multiple of four, which keeps the next one aligned, as the
        // directory's size is such a multiple too. The recorded length leaves the padding out.
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool every_table(std::uint32_t) {
    return true;
}

}  // namespace

std::optional<cos::Bytes> collection_face(std::span<const std::uint8_t> file, std::uint32_t index) {
    const auto tag = read_be(file, 0, 4);
    // A plain font is copied whole, without a look at its directory. Input too short for a tag
    // falls through and is refused by face_start.
    if (tag && is_face_version(*tag)) {
        if (index != 0)
            return std::nullopt;
        return cos::Bytes(file.begin(), file.end());
    }
    // The lambda holds a view, not the bytes, which is enough because it is used only during this
    // call.
    const FileBytes in_memory = [file](std::uint64_t offset,
                                       std::size_t length) -> std::optional<cos::Bytes> {
        if (offset > file.size() || file.size() - offset < length)
            return std::nullopt;
        const auto from = file.begin() + static_cast<std::ptrdiff_t>(offset);
        return cos::Bytes(from, from + static_cast<std::ptrdiff_t>(length));
    };
    return face_program(in_memory, index, every_table);
}

std::optional<cos::Bytes> face_tables_from_file(const std::filesystem::path& path,
                                                std::uint32_t index,
                                                std::span<const std::uint32_t> tags) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (!in || error)
        return std::nullopt;
    const FileBytes from_file = [&](std::uint64_t offset,
                                    std::size_t length) -> std::optional<cos::Bytes> {
        // A range outside the file is refused before the buffer is made, so a false length can't
        // ask for a huge one.
        if (offset > size || size - offset < length)
            return std::nullopt;
        cos::Bytes bytes(length);
        in.seekg(static_cast<std::streamoff>(offset));
        // The stream's failed state needs no clearing, as one failed read ends the whole attempt.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
            return std::nullopt;
        return bytes;
    };
    // Tags the face lacks are simply absent from the result; if it has none of them, a header with
    // a table count of 0 comes back.
    return face_program(from_file, index, [&](std::uint32_t tag) {
        return std::ranges::find(tags, tag) != tags.end();
    });
}

}  // namespace folionix::fonts
