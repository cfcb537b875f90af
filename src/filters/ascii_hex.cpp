/*
 * Pairs hexadecimal digits into bytes, with high carrying the first digit of a pair across loop
 * steps. White space is skipped, even inside a pair, and '>' or the end of the input finishes the
 * data.
 */
#include "filters/ascii_hex.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace folionix::filters::ascii_hex {

namespace {

constexpr std::string_view kName = "ASCIIHexDecode";

int digit_value(std::uint8_t b) {
    if (b >= '0' && b <= '9')
        return b - '0';
    if (b >= 'a' && b <= 'f')
        return b - 'a' + 10;
    if (b >= 'A' && b <= 'F')
        return b - 'A' + 10;
    return -1;
}

}  // namespace

StepResult decode(std::span<const std::uint8_t> data, std::uint64_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::uint64_t>(limit, data.size() / 2));
    // The marker is -1 because 0 is a valid first digit.
    int high = -1;  // the first digit of a pair still waiting for its second
    const auto put = [&](int value) -> bool {
        if (out.size() >= limit) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(value));
        return true;
    };
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t b = data[i];
        if (is_white_space(b)) {
            continue;
        }
        if (b == '>') {
            // A digit may still wait in high, which the step after the loop writes: "417>" gives
            // 0x41, 0x70.
            break;
        }
        const int value = digit_value(b);
        if (value < 0) {
            // The partial output holds complete pairs only; a digit waiting in high is dropped, so
            // "417g" hands on just 0x41.
            return step_failure(
                Error::corrupt(kName, fmt::format("invalid character 0x{:02x} at offset {}", b, i)),
                std::move(out));
        }
        if (high < 0) {
            high = value;
        } else {
            if (!put(high << 4 | value)) {
                return step_failure(Error::limit_exceeded(limit));
            }
            high = -1;
        }
    }
    // An odd last digit stands for its byte with an implied 0 after it.
    if (high >= 0 && !put(high << 4)) {
        return step_failure(Error::limit_exceeded(limit));
    }
    return out;
}

}  // namespace folionix::filters::ascii_hex
