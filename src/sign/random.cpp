/*
 * Forwards to the platform's random source and turns a failure into a crypto error that carries
 * the platform's own text.
 */
#include "sign/random.hpp"

#include <fmt/format.h>

#include "platform/random.hpp"

namespace folionix::sign {

Result<void> fill_random(std::span<std::uint8_t> out) {
    const auto filled = platform::fill_random(std::as_writable_bytes(out));
    if (!filled) {
        return std::unexpected(
            Error::crypto(fmt::format("no randomness: {}", filled.error().to_string())));
    }
    return {};
}

}  // namespace folionix::sign
