#include "fonts/collection_face.hpp"

#include <string_view>

namespace folionix::fonts {

namespace {

constexpr std::size_t kDirectoryHeader = 12;
constexpr std::size_t kTableRecord = 16;

std::optional<std::uint32_t> read_be(std::span<const std::uint8_t> p, std::size_t at,
                                     std::size_t width) {
    if (at > p.size() || p.size() - at < width) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | p[at + i];
    return value;
}

void write_be(cos::Bytes& out, std::uint32_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool is_face_version(std::uint32_t version) {
    return version == 0x00010000 || version == 0x4F54544F /* OTTO */ ||
           version == 0x74727565 /* true */;
}

}  // namespace

std::optional<cos::Bytes> collection_face(std::span<const std::uint8_t> file, std::uint32_t index) {
    const auto tag = read_be(file, 0, 4);
    if (!tag) return std::nullopt;
    if (is_face_version(*tag)) {
        if (index != 0) return std::nullopt;
        return cos::Bytes(file.begin(), file.end());
    }
    if (*tag != 0x74746366 /* ttcf */) return std::nullopt;
    const auto count = read_be(file, 8, 4);
    if (!count || index >= *count || index >= kMaxCollectionFaces) return std::nullopt;
    const auto start = read_be(file, 12 + 4 * static_cast<std::size_t>(index), 4);
    if (!start) return std::nullopt;
    const auto version = read_be(file, *start, 4);
    const auto tables = read_be(file, std::size_t{*start} + 4, 2);
    if (!version || !is_face_version(*version) || !tables || *tables == 0) return std::nullopt;

    // The directory is copied with the tables' new offsets; checksums stay valid as the bytes
    // of each table are unchanged.
    const std::size_t directory = kDirectoryHeader + kTableRecord * *tables;
    cos::Bytes out;
    out.reserve(directory);
    for (std::size_t i = 0; i < kDirectoryHeader; ++i) {
        const auto byte = read_be(file, std::size_t{*start} + i, 1);
        if (!byte) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(*byte));
    }
    cos::Bytes data;
    for (std::uint32_t t = 0; t < *tables; ++t) {
        const std::size_t record = std::size_t{*start} + kDirectoryHeader + kTableRecord * t;
        const auto table_tag = read_be(file, record, 4);
        const auto checksum = read_be(file, record + 4, 4);
        const auto offset = read_be(file, record + 8, 4);
        const auto length = read_be(file, record + 12, 4);
        if (!table_tag || !checksum || !offset || !length) return std::nullopt;
        if (*offset > file.size() || file.size() - *offset < *length) return std::nullopt;
        if (directory + data.size() + *length > kMaxCollectionFaceBytes) return std::nullopt;
        write_be(out, *table_tag, 4);
        write_be(out, *checksum, 4);
        write_be(out, static_cast<std::uint32_t>(directory + data.size()), 4);
        write_be(out, *length, 4);
        data.insert(data.end(), file.begin() + *offset, file.begin() + *offset + *length);
        while (data.size() % 4 != 0) data.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace folionix::fonts
