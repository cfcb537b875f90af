#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "cos/byte_buffer.hpp"

namespace folionix::fonts {

// Faces of a collection after this many are not read.
inline constexpr std::uint32_t kMaxCollectionFaces = 256;
// A face copied out of a collection may not grow beyond this (tables may overlap in the file).
inline constexpr std::size_t kMaxCollectionFaceBytes = 64u << 20;

// One face of a font file as a program of its own. A plain TrueType/OpenType file is its only
// face (index 0) and comes back unchanged; for a collection ("ttcf") the face's tables are
// copied behind a table directory of their own, so that the code that wants a single face (the
// subsetter, the embedding, the name and licence reads) can take it. None for a missing face,
// a table outside the file, a face larger than 64 MiB or anything that isn't an sfnt.
std::optional<cos::Bytes> collection_face(std::span<const std::uint8_t> file, std::uint32_t index);

// Face `index` of a font file as a program of only the tables named by `tags` (those it has),
// read from the file at their places without reading the rest. None as for collection_face,
// and when the file can't be read.
std::optional<cos::Bytes> face_tables_from_file(const std::filesystem::path& path,
                                                std::uint32_t index,
                                                std::span<const std::uint32_t> tags);

}  // namespace folionix::fonts
