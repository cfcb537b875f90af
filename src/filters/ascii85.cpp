/*
 * Turns base-85 text into bytes: five digits accumulate in value, and put writes them as four
 * bytes, most significant first. Corrupt input returns what was decoded so far along with the
 * error, which tolerant filters::decode passes on, while exceeding the limit returns the error
 * alone.
 */
#include "filters/ascii85.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace folionix::filters::ascii85 {

namespace {

constexpr std::string_view kName = "ASCII85Decode";
constexpr std::uint64_t kTwoTo32 = std::uint64_t{1} << 32;

}  // namespace

StepResult decode(std::span<const std::uint8_t> data, std::uint64_t limit) {
    std::size_t start = 0;
    while (start < data.size() && is_white_space(data[start])) {
        ++start;
    }
    // The marker has to go before the loop: '<' is also a digit and '~' ends the data.
    if (data.size() - start >= 2 && data[start] == '<' && data[start + 1] == '~') {
        start += 2;
    }
    const auto text = data.subspan(start);  // message offsets count from here

    std::vector<std::uint8_t> out;
    // Only an estimate, as each 'z' yields four bytes from one character.
    out.reserve(std::min<std::uint64_t>(limit, text.size() / 5 * 4 + 4));
    // Writes the `count` most significant of the four bytes of `value`; false past the limit.
    const auto put = [&](std::uint64_t value, std::size_t count) -> bool {
        // A group that does not fit whole is not written at all.
        if (out.size() + count > limit) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * k)));
        }
        return true;
    };

    std::uint64_t value = 0;  // 85^5 needs more than 32 bits
    std::size_t in_group = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t b = text[i];
        if (b >= '!' && b <= 'u') {
            value = value * 85 + (b - '!');
            if (++in_group < 5) {
                continue;
            }
            // Five digits reach 85^5 - 1 = 4437053124, more than four bytes hold: "s8W-!" is the
            // largest valid group, 2^32 - 1.
            if (value >= kTwoTo32) {
                return step_failure(
                    Error::corrupt(kName, fmt::format("group ending at {} exceeds 2^32", i)),
                    std::move(out));
            }
            if (!put(value, 4)) {
                return step_failure(Error::limit_exceeded(limit));
            }
            value = 0;
            in_group = 0;
        } else if (is_white_space(b)) {
            continue;
        } else if (b == 'z') {
            // The shorthand for four zero bytes is accepted only between groups.
            if (in_group != 0) {
                return step_failure(
                    Error::corrupt(kName, fmt::format("'z' inside a group at {}", i)),
                    std::move(out));
            }
            if (!put(0, 4)) {
                return step_failure(Error::limit_exceeded(limit));
            }
        } else if (b == '~') {
            break;
        } else {
            return step_failure(
                Error::corrupt(kName, fmt::format("invalid character 0x{:02x} at {}", b, i)),
                std::move(out));
        }
    }

    // A final group of n digits gives n - 1 bytes, so one digit gives none.
    if (in_group == 1) {
        return step_failure(Error::corrupt(kName, "final group has a single character"),
                            std::move(out));
    }
    if (in_group > 1) {
        // Complete the group as if padded with "u" (84), the largest digit.
        std::uint64_t scale = 1;
        for (std::size_t k = in_group; k < 5; ++k) {
            scale *= 85;
        }
        // For "5l" the value is 20 * 85 + 75 = 1775 and scale is 85^3, giving 1090685999, whose
        // top byte is 0x41. Padding with zeros would give 0x40.
        value = value * scale + scale - 1;
        if (value >= kTwoTo32) {
            return step_failure(Error::corrupt(kName, "final group exceeds 2^32"), std::move(out));
        }
        if (!put(value, in_group - 1)) {
            return step_failure(Error::limit_exceeded(limit));
        }
    }
    return out;
}

}  // namespace folionix::filters::ascii85
