/*
 * Expands runs in which a length byte announces either literal bytes or one byte to repeat. The
 * limit is tested before each run is written, so the output never passes it. Input that stops
 * between runs, without the end marker, is accepted as complete.
 */
#include "filters/runlength.hpp"

#include <algorithm>

namespace folionix::filters::runlength {

namespace {
constexpr std::string_view kName = "RunLengthDecode";
constexpr std::uint8_t kEndOfData = 128;
}  // namespace

StepResult decode(std::span<const std::uint8_t> data, std::uint64_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::uint64_t>(limit, 2 * static_cast<std::uint64_t>(data.size())));
    std::size_t in = 0;
    while (in < data.size()) {
        const std::uint8_t length = data[in++];
        if (length == kEndOfData) {
            break;
        }
        if (length < kEndOfData) {
            const std::size_t wanted = std::size_t{length} + 1;
            // A cut literal run still gives the bytes that are there, and they are part of the
            // failure's partial output.
            const std::size_t count = std::min(wanted, data.size() - in);
            if (out.size() + count > limit) {
                return step_failure(Error::limit_exceeded(limit));
            }
            out.insert(out.end(), data.begin() + in, data.begin() + in + count);
            in += count;
            if (count < wanted) {
                return step_failure(Error::corrupt(kName, "truncated literal run"), std::move(out));
            }
        } else {
            if (in == data.size()) {
                return step_failure(Error::corrupt(kName, "truncated repeat run"), std::move(out));
            }
            // Lengths 129 to 255 mean 128 down to 2 copies: 254 followed by "x" gives "xxx".
            const std::size_t count = 257 - std::size_t{length};
            if (out.size() + count > limit) {
                return step_failure(Error::limit_exceeded(limit));
            }
            out.insert(out.end(), count, data[in++]);
        }
    }
    return out;
}

}  // namespace folionix::filters::runlength
