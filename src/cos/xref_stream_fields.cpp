/*
 * Converts the loosely typed numbers of a cross-reference stream's dictionary and the raw bytes of
 * its rows. The widths read from the dictionary drive the splitting of a row into three fields,
 * and the fields are then turned into an entry. Odd input is clamped, skipped or given as none;
 * nothing here reports an error.
 */
#include "cos/xref_stream_fields.hpp"

#include <algorithm>

#include "base/numeric.hpp"

namespace folionix::cos {
namespace {

constexpr std::int64_t kMaxFieldWidth = 8;

// 2.0 counts as 2, while 2.5 and anything that is not a number give none.
std::optional<std::int64_t> whole_number(const Object& element) {
    if (auto i = element.as_integer()) {
        return i;
    }
    if (auto r = element.as_real(); r && base::is_whole(*r)) {
        return base::saturating_i64(*r);
    }
    return std::nullopt;
}

// Big-endian unsigned field; an absent field takes its default.
std::uint64_t read_field(const std::uint8_t* p, std::uint8_t width, std::uint64_t fallback) {
    if (width == 0) {
        return fallback;
    }
    std::uint64_t value = 0;
    for (std::uint8_t i = 0; i < width; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
}

}  // namespace

std::vector<std::uint8_t> read_xref_widths(std::span<const Object> elements) {
    std::vector<std::uint8_t> widths;
    widths.reserve(elements.size());
    for (const Object& element : elements) {
        // A bad element becomes 0 instead of being skipped, so the widths after it keep their
        // places. A width of -3 becomes 0 and 12 becomes 8, the most bytes that read_field can
        // gather in 64 bits.
        const std::int64_t w = whole_number(element).value_or(0);
        widths.push_back(static_cast<std::uint8_t>(std::clamp<std::int64_t>(w, 0, kMaxFieldWidth)));
    }
    return widths;
}

std::vector<std::int64_t> read_xref_index(std::span<const Object> elements) {
    std::vector<std::int64_t> values;
    for (const Object& element : elements) {
        if (auto v = whole_number(element)) {
            values.push_back(*v);
        }
    }
    return values;
}

XrefRow read_xref_row(const std::uint8_t* row, const std::array<std::uint8_t, 3>& widths) {
    const auto [w0, w1, w2] = widths;
    // Widths 1, 2, 1 over the bytes 1, 2, 16, 0 give type 1, field two 2 * 256 + 16 = 528 and
    // field three 0.
    return {read_field(row, w0, 1), read_field(row + w0, w1, 0), read_field(row + w0 + w1, w2, 0)};
}

std::optional<XrefEntry> xref_row_entry(const XrefRow& row) {
    // Clamped before narrowing; a plain cast would turn 65536 into generation 0.
    const auto generation = static_cast<std::uint16_t>(std::min<std::uint64_t>(row.three, 65535));
    const auto u32 = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 4294967295u));
    };
    switch (row.type) {
        case 0:
            return XrefEntry::free(generation);
        case 1:
            return row.two == 0 ? std::nullopt
                                : std::optional(XrefEntry::in_use(row.two, generation));
        case 2:
            return XrefEntry::compressed(u32(row.two), u32(row.three));
        default:
            return std::nullopt;
    }
}

}  // namespace folionix::cos
