/*
 * Parses the object at an offset, checks that it is a cross-reference stream and brings its widths
 * and number pairs into a form that callers can use without looking at the dictionary again. The
 * data itself is left undecoded.
 */
#include "cos/xref_stream_object.hpp"
#include "base/try.hpp"

#include "cos/indirect_object.hpp"
#include "cos/xref_limits.hpp"
#include "cos/xref_stream_fields.hpp"

namespace folionix::cos {

// Subtracting from the end avoids the sum first + count, which could overflow for a count near the
// 64-bit maximum. The tests on `first` come before it, so the difference is positive.
bool xref_pair_in_range(std::int64_t first, std::int64_t count) {
    return first >= 0 && first < kXrefNumberEnd && count >= 0 && count <= kXrefNumberEnd - first;
}

Result<XrefStreamObject> read_xref_stream_object(ByteView file, std::uint64_t offset) {
    parser::IndirectObject read =
        FOLIONIX_TRY(parser::parse_indirect_object(file, nullptr, offset, {}));
    Stream* stream = read.object.as_stream();
    if (!stream) {
        return std::unexpected(Error::syntax("expected xref table or stream", offset));
    }
    const Dictionary& dict = stream->dict;
    if (dict.get_name("Type") != "XRef") {
        return std::unexpected(Error::syntax("stream at startxref is not /Type /XRef", offset));
    }
    const Object* w = dict.get("W");
    const Array* w_array = w ? w->as_array() : nullptr;
    if (!w_array || w_array->size() < 3) {
        return std::unexpected(Error::syntax("xref stream /W invalid", offset));
    }

    XrefStreamObject out;
    const std::vector<std::uint8_t> widths = read_xref_widths(*w_array);
    // One width comes back per element and there are at least three; further ones are ignored.
    out.widths = {widths[0], widths[1], widths[2]};

    const Object* index = dict.get("Index");
    if (const Array* pairs = index ? index->as_array() : nullptr) {
        out.index = read_xref_index(*pairs);
        if (out.index.size() % 2 != 0) {
            out.index.pop_back();
        }
    } else {
        // Without an /Index array the rows number from 0 up to /Size; a missing or negative /Size
        // gives no rows.
        const std::int64_t size = dict.get_integer("Size").value_or(0);
        out.index = {0, size > 0 ? size : 0};
    }

    if (out.row_width() == 0) {
        return std::unexpected(Error::syntax("xref stream row width 0", offset));
    }
    // Comes last because `dict` refers into the stream being moved.
    out.stream = std::move(*stream);
    return out;
}

}  // namespace folionix::cos
