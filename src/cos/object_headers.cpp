/*
 * Finds object headers by scanning a file's raw bytes. One scan parses complete headers with the
 * lexer; the other is looser and accepts a number followed by a space, whatever comes next.
 * HeaderIndex runs the looser scan once for a buffer, sorts the result by number and answers
 * lookups by binary search, all under its mutex.
 */
#include "cos/object_headers.hpp"

#include <algorithm>
#include <optional>

#include "cos/lexer.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint64_t kLargestNumber = 0xFFFFFFFFu;

// Unlike is_white_space, this accepts '>', so a header directly after a dictionary, as in ">>12 0
// obj", is found.
bool is_header_boundary(std::uint8_t b) {
    return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20 || b == '>';
}

bool is_white_space(std::uint8_t b) {
    return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20;
}

bool all_digits(ByteView token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), parser::is_digit);
}

// Decimal digits as a number; nothing when above `max`.
std::optional<std::uint64_t> decimal(ByteView digits, std::uint64_t max) {
    std::uint64_t v = 0;
    for (std::uint8_t d : digits) {
        // Tested before multiplying, so v never passes max. With max 65535, v = 6553 accepts a 5
        // (65530 / 10 = 6553) but not a 6 (65529 / 10 = 6552).
        if (v > (max - (d - '0')) / 10) {
            return std::nullopt;
        }
        v = v * 10 + (d - '0');
    }
    return v;
}

}  // namespace

std::vector<ObjectHeader> scan_object_headers(ByteView file) {
    std::vector<ObjectHeader> headers;
    std::uint64_t i = 0;
    while (i < file.size()) {
        const bool candidate =
            parser::is_digit(file[i]) && (i == 0 || is_header_boundary(file[i - 1]));
        if (!candidate) {
            ++i;
            continue;
        }
        parser::Lexer lexer(file, i);
        const ByteView first = lexer.read_token();
        lexer.skip_whitespace();
        const ByteView second = lexer.read_token();
        // A failed try advances one byte only, as the header may start at the second token: in "1
        // 2 0 obj" the try at 1 fails and the one at 2 succeeds.
        if (!all_digits(first) || !all_digits(second) || !lexer.expect_keyword("obj")) {
            ++i;
            continue;
        }
        if (const auto number = decimal(first, kLargestNumber)) {
            const auto generation = decimal(second, 0xFFFF);
            headers.push_back({static_cast<std::uint32_t>(*number),
                               static_cast<std::uint16_t>(generation.value_or(0)), i});
        }
        i = lexer.position();
    }
    return headers;
}

std::vector<std::pair<std::uint32_t, std::uint64_t>> scan_header_candidates(ByteView file) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> found;
    for (std::uint64_t i = 0; i < file.size(); ++i) {
        if (!parser::is_digit(file[i]) || (i > 0 && !is_white_space(file[i - 1]))) {
            continue;
        }
        std::uint64_t end = i;
        while (end < file.size() && parser::is_digit(file[end])) {
            ++end;
        }
        // The decimal form of a number has no leading zero, so "05 " is no one's "N ".
        const bool leading_zero = file[i] == '0' && end - i > 1;
        if (end < file.size() && file[end] == ' ' && !leading_zero) {
            if (const auto number = decimal(file.subspan(i, end - i), kLargestNumber)) {
                found.emplace_back(static_cast<std::uint32_t>(*number), i);
            }
        }
        // The loop's own step then passes the byte at end, which is no digit and so cannot start a
        // candidate.
        i = end;
    }
    return found;
}

std::vector<std::uint64_t> HeaderIndex::offsets_of(const SharedBuffer& file, std::uint32_t number) {
    std::lock_guard lock(mutex_);
    // Once the earlier buffer is freed, lock() yields null and the index is rebuilt, so a new
    // buffer at the same address is not mistaken for the old one.
    if (built_for_.lock() != file) {
        by_number_.clear();
        by_number_ = scan_header_candidates(file->bytes());
        // Stable: offsets of one number stay in file order.
        std::stable_sort(by_number_.begin(), by_number_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        built_for_ = file;
    }
    std::vector<std::uint64_t> offsets;
    auto it = std::lower_bound(by_number_.begin(), by_number_.end(), number,
                               [](const auto& entry, std::uint32_t n) { return entry.first < n; });
    for (; it != by_number_.end() && it->first == number; ++it) offsets.push_back(it->second);
    return offsets;
}

}  // namespace folionix::cos
