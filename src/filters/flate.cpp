/*
 * Turns FlateDecode data into plain bytes and compresses bytes into a zlib stream, both by way of
 * zlib. Decoding first settles whether a zlib header is present, inflates the rest as raw deflate
 * into a buffer that grows under the caller's limit, then passes the result, good or failed,
 * through the predictor. Damaged data gives a Corrupt failure that carries the bytes inflated so
 * far, while output past the limit gives a failure without bytes.
 */
#include "filters/flate.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "filters/flate_encode.hpp"
#include "filters/predictor.hpp"

namespace folionix::filters {

namespace flate {

namespace {

constexpr std::string_view kName = "FlateDecode";
// Stands for "no limit". It is kept out of the `limit` + 1 sum below, which would wrap to 0.
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kMinGrowth = 4096;
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();  // zlib counts in 32 bits

// Owns zlib's inflate state for one call, so that each return path of inflate_raw frees it. It
// cannot be copied because zlib's state points back to the z_stream it was set up with.
class Inflater {
public:
    // Negative window bits select raw deflate, without header or trailer. `stream_` is already
    // zeroed here, which makes zlib use its default allocators.
    Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

// The low four bits must be 8 (deflate), the top bit clear (a window of at most 32 KiB), and the
// two bytes as one big-endian number must divide by 31: 0x78 0x9C is 30876 = 31 * 996.
bool has_zlib_header(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && (data[0] & 0x8F) == 0x08 && (data[0] * 256u + data[1]) % 31 == 0;
}

}  // namespace

StepResult inflate_raw(std::span<const std::uint8_t> data, std::uint64_t limit) {
    Inflater inflater;
    if (!inflater.ok()) {
        return step_failure(Error::corrupt(kName, "deflate decompression error"));
    }
    z_stream& zs = inflater.stream();
    // One byte beyond the limit tells output that ends exactly at the limit from output that
    // would pass it.
    const std::uint64_t capacity = limit == kNoLimit ? kNoLimit : limit + 1;
    std::vector<std::uint8_t> out;
    // out.size() is the space made so far and `used` the bytes really written, so `out` is cut to
    // `used` before it is handed on.
    std::size_t used = 0;
    std::size_t in = 0;
    const auto fail_keeping_output = [&](const char* message) {
        out.resize(used);
        return step_failure(Error::corrupt(kName, message), std::move(out));
    };
    for (;;) {
        if (used == out.size()) {
            if (out.size() >= capacity) {
                return step_failure(Error::limit_exceeded(limit));
            }
            // The buffer starts at twice the input and then at least doubles, up to the capacity:
            // 3000 input bytes give 6000, then 12000.
            std::uint64_t growth =
                std::max<std::uint64_t>(out.size(), 2 * std::uint64_t{data.size()});
            if (growth <= kMinGrowth) {
                growth = kMinGrowth;
            }
            growth = std::min(growth, capacity - out.size());
            out.resize(out.size() + growth);
        }
        const std::size_t in_before = std::min(data.size() - in, kMaxChunk);
        const std::size_t out_before = std::min(out.size() - used, kMaxChunk);
        zs.next_in = const_cast<Bytef*>(data.data() + in);
        zs.avail_in = static_cast<uInt>(in_before);
        zs.next_out = out.data() + used;
        zs.avail_out = static_cast<uInt>(out_before);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t consumed = in_before - zs.avail_in;
        const std::size_t produced = out_before - zs.avail_out;
        in += consumed;
        used += produced;
        // With a limit of 10 the buffer stops at 11 bytes: a stream of exactly 10 passes this
        // test, an 11th byte fails it.
        if (used > limit) {
            return step_failure(Error::limit_exceeded(limit));
        }
        if (rc == Z_STREAM_END) {
            out.resize(used);
            return out;
        }
        // Z_BUF_ERROR is not damage; it says that this call could not move on with the buffers it
        // had. The progress test below decides whether another round can help.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            return fail_keeping_output("deflate decompression error");
        }
        const bool input_left = in < data.size();
        const bool full = used == out.size();
        // Another round helps if the output was full, as zlib may hold bytes that did not fit, or
        // if input is left after some movement. Input used up with output space to spare means
        // that the stream was cut short; empty input ends here too.
        const bool progress =
            consumed > 0 ? (input_left || full) : (full || (input_left && produced > 0));
        if (!progress) {
            return fail_keeping_output("unexpected end of deflate data");
        }
    }
}

StepResult decode(std::span<const std::uint8_t> data, const DecodeParams& params,
                  std::uint64_t limit) {
    StepResult inflated;
    if (!has_zlib_header(data)) {
        inflated = inflate_raw(data, limit);
    } else if ((data[1] & 0x20) != 0) {
        inflated =
            step_failure(Error::corrupt(kName, "zlib preset dictionary is not allowed in PDF"));
    } else {
        inflated = inflate_raw(data.subspan(2), limit);
        // Some writers emit raw deflate whose first bytes happen to look like a zlib header.
        if (!inflated && inflated.error().error.kind() == Error::Kind::Corrupt &&
            inflated.error().partial.empty()) {
            auto retry = inflate_raw(data, limit);
            // The second try replaces the first only if it succeeds or runs into the limit;
            // otherwise the first error stands.
            if (retry || retry.error().error.kind() == Error::Kind::LimitExceeded) {
                inflated = std::move(retry);
            }
        }
    }
    return predictor::apply_after(params, std::move(inflated), kName);
}

}  // namespace flate

std::vector<std::uint8_t> flate_encode(std::span<const std::uint8_t> data) {
    constexpr std::size_t kStaging = 32 * 1024;
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 2 + 64);
    z_stream zs{};
    if (deflateInit(&zs, 6) != Z_OK) {
        throw std::bad_alloc();  // zlib's only reason to refuse a valid level is memory
    }
    std::uint8_t staging[kStaging];
    std::size_t in = 0;
    int flush = Z_NO_FLUSH;
    int rc = Z_OK;
    do {
        // New input is given only when zlib has used up the last chunk. Empty data switches to
        // Z_FINISH in the first round and still yields a complete zlib stream.
        if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
            const std::size_t chunk = std::min(data.size() - in, flate::kMaxChunk);
            zs.next_in = const_cast<Bytef*>(data.data() + in);
            zs.avail_in = static_cast<uInt>(chunk);
            in += chunk;
            if (in == data.size()) {
                flush = Z_FINISH;
            }
        }
        zs.next_out = staging;
        zs.avail_out = kStaging;
        rc = deflate(&zs, flush);
        out.insert(out.end(), staging, staging + (kStaging - zs.avail_out));
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

}  // namespace folionix::filters
