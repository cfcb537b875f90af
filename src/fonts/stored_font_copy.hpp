#pragma once

#include <optional>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::fonts {

// Output limit when decoding a candidate copy: comfortably above any font program we embed.
inline constexpr std::uint64_t kStoredCopyDecodeLimit = 17ull << 20;
// Objects of the walk examined before the search gives up.
inline constexpr std::size_t kStoredCopySearchLimit = 8192;

// Whether the stream is a full copy of the font program that we stored earlier: it carries the
// FXFullFont key, its /Length1 is the program's length and its data decodes to the program.
bool is_stored_font_copy(const cos::Document& document, const cos::Stream& stream,
                         cos::ByteView program);

// A Reference to a stored full copy of the program among the document's first objects, if any.
std::optional<cos::Object> find_stored_font_copy(const cos::Document& document,
                                                 cos::ByteView program);

}  // namespace folionix::fonts
