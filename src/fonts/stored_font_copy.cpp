/*
 * Finds a full copy of a font program already stored in a document, so that a caller can refer to
 * it. The search walks the document's objects and puts each stream through a test whose cheap
 * checks, the marker key and the stated length, come before the costly decoding and byte
 * comparison.
 */
#include "fonts/stored_font_copy.hpp"

#include <algorithm>

#include "base/numeric.hpp"
#include "cos/bulk_reading.hpp"
#include "cos/stream_data.hpp"

namespace folionix::fonts {

bool is_stored_font_copy(const cos::Document& document, const cos::Stream& stream,
                         cos::ByteView program) {
    if (!stream.dict.contains_key("FXFullFont")) {
        return false;
    }
    const cos::Object* length1 = stream.dict.get("Length1");
    if (!length1) {
        return false;
    }
    // The length may be an indirect reference, so it is resolved before it is read.
    const cos::SharedObject resolved = document.resolve(*length1);
    const std::optional<std::int64_t> length = resolved->as_whole_number();
    // The sign is tested before the cast, as -1 would turn into a huge unsigned value.
    if (!length || *length < 0 || static_cast<std::uint64_t>(*length) != program.size()) {
        return false;
    }
    // Data that can't be decoded within the limit counts as no match, not as an error.
    auto decoded = stream.decode(kStoredCopyDecodeLimit);
    return decoded && std::ranges::equal(*decoded, program);
}

std::optional<cos::Object> find_stored_font_copy(const cos::Document& document,
                                                 cos::ByteView program) {
    std::optional<cos::Object> found;
    std::size_t examined = 0;
    cos::for_each_object(document, [&](cos::ObjectId id, const cos::SharedObject& object) {
        // Objects of any kind count towards the limit, not just streams. Returning false ends the
        // walk, here with nothing found and below at the first match.
        if (++examined > kStoredCopySearchLimit) {
            return false;
        }
        if (const cos::Stream* stream = object->as_stream();
            stream && is_stored_font_copy(document, *stream, program)) {
            found = cos::Object(id);
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace folionix::fonts
