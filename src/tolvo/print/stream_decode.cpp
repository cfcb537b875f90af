#include "tolvo/print/stream_decode.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace folionix::tolvo_print {

Inflated inflate_limited(std::span<const std::uint8_t> data, std::uint64_t limit, bool raw) {
    Inflated out;
    z_stream z{};
    if (inflateInit2(&z, raw ? -15 : 15) != Z_OK) {
        out.end = InflateEnd::Damaged;
        return out;
    }
    z.next_in = const_cast<Bytef*>(data.data());
    std::uint64_t left_in = data.size();
    constexpr std::size_t kChunk = 64 * 1024;
    while (true) {
        if (z.avail_in == 0 && left_in > 0) {
            z.avail_in = static_cast<uInt>(std::min<std::uint64_t>(left_in, 1u << 30));
            left_in -= z.avail_in;
        }
        // One byte past the limit tells a stream that ends exactly at it from a longer one.
        const std::uint64_t room = limit + 1 - out.bytes.size();
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, room));
        const std::size_t before = out.bytes.size();
        out.bytes.resize(before + chunk);
        z.next_out = out.bytes.data() + before;
        z.avail_out = static_cast<uInt>(chunk);
        const int status = inflate(&z, Z_NO_FLUSH);
        out.bytes.resize(before + (chunk - z.avail_out));
        if (out.bytes.size() > limit) {
            out.bytes.resize(limit);
            out.end = InflateEnd::Limit;
            break;
        }
        if (status == Z_STREAM_END) {
            out.end = InflateEnd::Done;
            break;
        }
        const bool stalled = status == Z_BUF_ERROR && z.avail_in == 0 && left_in == 0;
        if ((status != Z_OK && status != Z_BUF_ERROR) || stalled) {
            out.end = InflateEnd::Damaged;
            break;
        }
    }
    inflateEnd(&z);
    return out;
}

namespace {

// A whole-number entry within [low, high], its default when missing or not an integer; none
// when it is an integer outside.
std::optional<std::int64_t> parameter(const Dictionary* parms, std::string_view key,
                                      std::int64_t fallback, std::int64_t low, std::int64_t high) {
    const Object* value = parms ? parms->get(key) : nullptr;
    const auto integer = value ? value->as_integer() : std::nullopt;
    if (!integer)
        return fallback;
    if (*integer < low || *integer > high)
        return std::nullopt;
    return *integer;
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> apply_png_predictor(std::vector<std::uint8_t> data,
                                                             const Dictionary* parms,
                                                             std::uint64_t cap) {
    const Object* predictor_value = parms ? parms->get("Predictor") : nullptr;
    const auto predictor = predictor_value ? predictor_value->as_integer() : std::nullopt;
    if (!predictor || *predictor == 1)
        return data;
    if (*predictor < 10)
        return std::nullopt;
    const auto colors = parameter(parms, "Colors", 1, 1, 32);
    const auto bits = parameter(parms, "BitsPerComponent", 8, 1, 16);
    const auto columns = parameter(parms, "Columns", 1, 1, 1'048'576);
    if (!colors || !bits || !columns ||
        (*bits != 1 && *bits != 2 && *bits != 4 && *bits != 8 && *bits != 16))
        return std::nullopt;
    const auto pixel_bits = static_cast<std::uint64_t>(*colors * *bits);
    const std::uint64_t pixel_bytes = std::max<std::uint64_t>(1, (pixel_bits + 7) / 8);
    const std::uint64_t row = (static_cast<std::uint64_t>(*columns) * pixel_bits + 7) / 8;
    if (row > cap || data.size() % (row + 1) != 0)
        return std::nullopt;
    const std::uint64_t rows = data.size() / (row + 1);
    if (rows * row > cap)
        return std::nullopt;
    std::vector<std::uint8_t> out(rows * row);
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = data.data() + r * (row + 1);
        const std::uint8_t type = in[0];
        std::uint8_t* line = out.data() + r * row;
        const std::uint8_t* up = r > 0 ? line - row : nullptr;
        for (std::uint64_t i = 0; i < row; ++i) {
            const int a = i >= pixel_bytes ? line[i - pixel_bytes] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= pixel_bytes ? up[i - pixel_bytes] : 0;
            const std::uint8_t x = in[1 + i];
            switch (type) {
                case 0:
                    line[i] = x;
                    break;
                case 1:
                    line[i] = static_cast<std::uint8_t>(x + a);
                    break;
                case 2:
                    line[i] = static_cast<std::uint8_t>(x + b);
                    break;
                case 3:
                    line[i] = static_cast<std::uint8_t>(x + (a + b) / 2);
                    break;
                case 4:
                    line[i] = static_cast<std::uint8_t>(x + paeth(a, b, c));
                    break;
                default:
                    return std::nullopt;
            }
        }
    }
    return out;
}

}  // namespace folionix::tolvo_print
