#pragma once

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"
#include "engine/error.hpp"

// The PDF-syntax frame of an FDF file, shared by its field values and its comments. Reading
// scans the objects in file order rather than trusting a cross-reference table, since FDF
// writers rarely keep one correct. Objects are known by number alone, the last one written
// under a number winning: a reference whose generation is off still finds its object.
namespace folionix::engine::exchange {

struct FdfFile {
    std::map<std::uint32_t, cos::Object> objects;  // by number; a stream as its dictionary
    std::set<std::uint32_t> streams;               // which of them were streams
    std::optional<cos::Dictionary> trailer;
};

// Whether the bytes begin with the FDF header.
bool starts_as_fdf(cos::ByteView bytes);

FdfFile scan_fdf(cos::ByteView bytes);

// Follows references through the file's objects; none for a missing object or a chain long
// enough to be a loop.
const cos::Object* fdf_resolved(const FdfFile& file, const cos::Object* object);

// The dictionary under /FDF of the catalogue, the trailer's /Root: "no /Root" as unreadable
// data when the trailer has no /Root reference, not form data when the catalogue has no /FDF.
Result<const cos::Dictionary*> fdf_dictionary(const FdfFile& file);

// A whole FDF file: the header, object 1 holding the catalog's text, then `objects` numbered
// from 2 in order, a cross-reference table and the trailer.
cos::Bytes assemble_fdf(std::string_view catalog, const std::vector<cos::Object>& objects);

}  // namespace folionix::engine::exchange
