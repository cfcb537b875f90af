/*
 * Undoes the row-wise prediction that was applied before compression, turning stored differences
 * back into sample values. The parameters are first checked and turned into a row layout, which
 * both schemes then rely on for their offsets. TIFF rows are restored in place, whereas PNG rows
 * carry a type byte each and are written to a new buffer. After a damaged decode the same path
 * runs on the bytes that were saved, under the decoder's error.
 */
#include "filters/predictor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace folionix::filters::predictor {

namespace {

struct Layout {
    std::uint64_t colors;
    std::uint64_t bits;
    std::uint64_t columns;
    // Rounded up, so at least 1: for samples below 8 bits the PNG "left" neighbour is the previous
    // byte, not the previous pixel.
    std::uint64_t bytes_per_pixel;
    std::uint64_t row_bytes;
};

std::uint64_t bits_to_bytes(std::uint64_t bits) {
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);  // rounds up without overflowing
}

// Everything later depends on these ranges: the sample width divides a byte or is 8 or 16, a row
// is never empty, and the row's bit count fits 64 bits. Three 8-bit colors in 100 columns give 3
// bytes per pixel and 300 per row; ten 1-bit columns of one color give 1 and 2.
std::expected<Layout, Error> check(const DecodeParams& p, std::string_view filter) {
    const std::int64_t bpc = p.bits_per_component;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        return std::unexpected(
            Error::corrupt(filter, fmt::format("invalid BitsPerComponent {}", bpc)));
    }
    if (p.colors < 1 || p.colors > 255) {
        return std::unexpected(Error::corrupt(filter, fmt::format("invalid Colors {}", p.colors)));
    }
    if (p.columns < 1) {
        return std::unexpected(
            Error::corrupt(filter, fmt::format("invalid Columns {}", p.columns)));
    }
    Layout l{static_cast<std::uint64_t>(p.colors), static_cast<std::uint64_t>(bpc),
             static_cast<std::uint64_t>(p.columns), 0, 0};
    std::uint64_t row_bits = 0;
    // `colors * bits` is at most 255 * 16 = 4080 and cannot overflow; only the product with
    // `columns` can.
    if (__builtin_mul_overflow(l.columns, l.colors * l.bits, &row_bits)) {
        return std::unexpected(
            Error::corrupt(filter, fmt::format("Columns {} too large", p.columns)));
    }
    l.bytes_per_pixel = bits_to_bytes(l.colors * l.bits);
    l.row_bytes = bits_to_bytes(row_bits);
    return l;
}

// Sample k of a row of 1, 2 or 4-bit fields, packed most significant first.
unsigned get_field(const std::uint8_t* row, std::uint64_t k, unsigned bits) {
    const std::uint64_t bit = k * bits;
    // Widths of 1, 2 and 4 divide 8, so a field never crosses a byte. Sample 5 of 2-bit fields
    // starts at bit 10: byte 1, shift 4.
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

void set_field(std::uint8_t* row, std::uint64_t k, unsigned bits, unsigned value) {
    const std::uint64_t bit = k * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    const unsigned mask = ((1u << bits) - 1) << shift;
    // Only the field's own bits change; its neighbours in the byte are kept.
    row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

void undo_tiff_row(std::uint8_t* row, std::uint64_t length, const Layout& l) {
    // The first bound covers a short last row, the second leaves the padding bits at a row's end
    // alone: ten 1-bit samples fill 2 bytes, but only 10 of the 16 bits are samples.
    const std::uint64_t samples = std::min(length * 8 / l.bits, l.columns * l.colors);
    const auto colors = l.colors;
    if (l.bits == 8) {
        // Going left to right matters, since the sample one pixel to the left must already be
        // restored. The first pixel has no left neighbour and stays as stored. Sums wrap: 250 + 10
        // gives 4.
        for (std::uint64_t k = colors; k < samples; ++k) {
            row[k] = static_cast<std::uint8_t>(row[k] + row[k - colors]);
        }
    } else if (l.bits == 16) {
        for (std::uint64_t k = colors; k < samples; ++k) {
            // 16-bit samples are stored high byte first, and the carry must cross between the two
            // bytes, so they are added as one number.
            const unsigned left = (row[2 * (k - colors)] << 8) | row[2 * (k - colors) + 1];
            const unsigned here = (row[2 * k] << 8) | row[2 * k + 1];
            const unsigned sum = (here + left) & 0xFFFF;
            row[2 * k] = static_cast<std::uint8_t>(sum >> 8);
            row[2 * k + 1] = static_cast<std::uint8_t>(sum);
        }
    } else {
        const auto bits = static_cast<unsigned>(l.bits);
        const unsigned mask = (1u << bits) - 1;
        for (std::uint64_t k = colors; k < samples; ++k) {
            const unsigned sum = get_field(row, k, bits) + get_field(row, k - colors, bits);
            set_field(row, k, bits, sum & mask);
        }
    }
}

// Picks whichever of left, above and upper left is closest to a + b - c; ties go to a, then b. For
// a = 10, b = 20, c = 10 the estimate is 20, so b wins. The estimate can be negative or above 255,
// hence the int arguments.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Each output row is written straight after the one above it, so the row above is read back from
// the output: no row buffer is needed, which matters when /Columns claims rows of petabytes.
StepResult undo_png(const std::vector<std::uint8_t>& data, const Layout& l,
                    std::string_view filter) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size());  // one type byte per row less than the input
    const std::size_t bpp = l.bytes_per_pixel;
    std::size_t in = 0;
    bool first_row = true;
    while (in < data.size()) {
        const std::uint8_t type = data[in++];
        // The row's own type byte decides how it is undone, whichever of 10 to 15 the predictor
        // is. Rows before a bad type are handed on with the error.
        if (type > 4) {
            return step_failure(
                Error::corrupt(filter, fmt::format("invalid PNG filter type {}", type)),
                std::move(out));
        }
        const std::size_t n = std::min<std::uint64_t>(l.row_bytes, data.size() - in);
        const std::size_t start = out.size();
        out.resize(start + n);
        // Taken after the resize, because growing the vector may move its storage.
        std::uint8_t* row = out.data() + start;
        // Only the last row can be short, so the row above always starts row_bytes earlier.
        const std::uint8_t* up = first_row ? nullptr : row - l.row_bytes;
        const std::uint8_t* raw = data.data() + in;
        for (std::size_t j = 0; j < n; ++j) {
            // Neighbours outside the image count as 0. `a` and `c` come from restored output, not
            // from `raw`, so bytes must be done in order.
            const int a = j >= bpp ? row[j - bpp] : 0;
            const int b = up != nullptr ? up[j] : 0;
            const int c = (up != nullptr && j >= bpp) ? up[j - bpp] : 0;
            int value = raw[j];
            switch (type) {
                case 1:
                    value += a;
                    break;
                case 2:
                    value += b;
                    break;
                case 3:
                    // The sum is made in int, so 200 + 100 averages to 150 instead of losing its
                    // carry.
                    value += (a + b) / 2;
                    break;
                case 4:
                    value += paeth(a, b, c);
                    break;
                default:
                    break;
            }
            row[j] = static_cast<std::uint8_t>(value);
        }
        in += n;
        first_row = false;
    }
    return out;
}

}  // namespace

StepResult apply(const DecodeParams& params, std::vector<std::uint8_t> data,
                 std::string_view filter_name) {
    const std::int64_t predictor = params.predictor;
    // Tested before the layout check, so odd Colors or Columns values do no harm when there is
    // nothing to undo.
    if (predictor == 1) {
        return data;
    }
    if (predictor != 2 && (predictor < 10 || predictor > 15)) {
        return step_failure(
            Error::corrupt(filter_name, fmt::format("invalid Predictor {}", predictor)));
    }
    auto layout = check(params, filter_name);
    if (!layout) {
        return step_failure(std::move(layout.error()));
    }
    if (predictor >= 10) {
        return undo_png(data, *layout, filter_name);
    }
    for (std::size_t at = 0; at < data.size(); at += layout->row_bytes) {
        const std::uint64_t length = std::min<std::uint64_t>(layout->row_bytes, data.size() - at);
        undo_tiff_row(data.data() + at, length, *layout);
        if (layout->row_bytes > data.size() - at) {
            break;  // the last, short row; also keeps `at` from wrapping on huge rows
        }
    }
    return data;
}

StepResult apply_after(const DecodeParams& params, StepResult decoded,
                       std::string_view filter_name) {
    if (decoded) {
        return apply(params, std::move(*decoded), filter_name);
    }
    // Other failures pass through untouched; only Corrupt has a beginning worth predicting.
    if (decoded.error().error.kind() != Error::Kind::Corrupt) {
        return decoded;
    }
    auto predicted = apply(params, std::move(decoded.error().partial), filter_name);
    // If the parameters are refused, the partial becomes empty, so bytes still in predicted form
    // are not passed off as output. A bad PNG row type leaves the rows before it.
    decoded.error().partial =
        predicted ? std::move(*predicted) : std::move(predicted.error().partial);
    return decoded;
}

}  // namespace folionix::filters::predictor
