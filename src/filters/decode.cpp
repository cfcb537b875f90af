#include "filters/decode.hpp"

#include "filters/ascii85.hpp"
#include "filters/ascii_hex.hpp"
#include "filters/flate.hpp"
#include "filters/lzw.hpp"
#include "filters/runlength.hpp"

namespace folionix::filters {

namespace {

StepResult run(const Filter& filter, std::span<const std::uint8_t> data, std::uint64_t limit) {
    switch (filter.kind.tag()) {
        case FilterKind::Tag::Flate:
            return flate::decode(data, filter.params, limit);
        case FilterKind::Tag::Lzw:
            return lzw::decode(data, filter.params, limit);
        case FilterKind::Tag::AsciiHex:
            return ascii_hex::decode(data, limit);
        case FilterKind::Tag::Ascii85:
            return ascii85::decode(data, limit);
        case FilterKind::Tag::RunLength:
            return runlength::decode(data, limit);
        default:
            return step_failure(Error::unsupported(std::string(filter.kind.name())));
    }
}

}  // namespace

Result<std::vector<std::uint8_t>> decode(std::span<const Filter> chain,
                                         std::span<const std::uint8_t> data, std::uint64_t limit,
                                         bool strict) {
    // Refuse the whole chain up front, so that nothing is decoded for data we cannot finish.
    for (const Filter& filter : chain) {
        if (!filter.kind.is_supported()) {
            return std::unexpected(Error::unsupported(std::string(filter.kind.name())));
        }
    }
    // The limit bounds filter output only: an empty chain hands back the input whatever its size.
    std::vector<std::uint8_t> current;
    if (chain.empty()) {
        current.assign(data.begin(), data.end());
    }
    std::span<const std::uint8_t> input = data;  // the first filter reads the caller's bytes
    for (const Filter& filter : chain) {
        StepResult step = run(filter, input, limit);
        if (step) {
            current = std::move(*step);
            input = current;
            continue;
        }
        StepFailure& failure = step.error();
        if (strict || failure.error.kind() != Error::Kind::Corrupt) {
            return std::unexpected(std::move(failure.error));
        }
        current = std::move(failure.partial);
        input = current;
    }
    return current;
}

}  // namespace folionix::filters
