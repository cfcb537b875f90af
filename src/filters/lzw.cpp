/*
 * Decodes LZW codes of 9 to 12 bits into bytes and hands the result to the predictor. The reader
 * supplies one code at a time, the table grows by one string for each code that follows another,
 * and the table's fill level sets the width of the next read. The three must stay in step, since
 * one wrong width misreads the codes after it.
 */
#include "filters/lzw.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>

#include "filters/predictor.hpp"

namespace folionix::filters::lzw {

namespace {

constexpr std::string_view kName = "LZWDecode";
constexpr unsigned kTableSize = 4096;
constexpr unsigned kClear = 256;
constexpr unsigned kEndOfData = 257;
constexpr unsigned kFirstFree = 258;

// Each entry is its prefix code plus one byte; strings are written by walking prefixes backwards.
struct Table {
    std::array<std::uint16_t, kTableSize> prefix;
    // At most 3839: one byte, made longer by each of the 3838 codes from 258 to 4095.
    std::array<std::uint16_t, kTableSize> length;
    std::array<std::uint8_t, kTableSize> last;
    std::array<std::uint8_t, kTableSize> first;
};

// Reads codes most significant bit first.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    // False when fewer than `width` bits remain.
    bool read(unsigned width, unsigned& code) {
        // Up to 19 bits are held at once, so 32 are enough, and bits already used are masked off.
        // At width 9 the bytes 0x80 0x0B give code 256 and leave 7 bits for the next read.
        while (held_ < width) {
            if (pos_ == data_.size()) {
                return false;
            }
            bits_ = (bits_ << 8) | data_[pos_++];
            held_ += 8;
        }
        held_ -= width;
        code = static_cast<unsigned>(bits_ >> held_) & ((1u << width) - 1);
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::uint32_t bits_ = 0;
    unsigned held_ = 0;
};

// `next` is the first free code. With `early` 1 the width becomes 10 when `next` reaches 511, with
// 0 when it reaches 512. It stays at 12 once the table is full.
unsigned width_for(unsigned next, unsigned early) {
    const unsigned n = next + early;
    if (n < 512)
        return 9;
    if (n < 1024)
        return 10;
    if (n < 2048)
        return 11;
    return 12;
}

StepResult decode_codes(std::span<const std::uint8_t> data, std::int64_t early_change,
                        std::uint64_t limit) {
    const unsigned early = early_change != 0 ? 1 : 0;
    auto table = std::make_unique<Table>();
    for (unsigned i = 0; i < 256; ++i) {
        table->prefix[i] = 0;
        table->length[i] = 1;
        table->last[i] = static_cast<std::uint8_t>(i);
        table->first[i] = static_cast<std::uint8_t>(i);
    }

    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::uint64_t>(limit, 2 * static_cast<std::uint64_t>(data.size())));
    BitReader reader(data);
    unsigned next = kFirstFree;
    unsigned width = 9;
    int previous = -1;  // none at the start and after a clear code
    unsigned code = 0;
    // Running out of input without an end code counts as success; bits too few for a code are
    // dropped.
    while (reader.read(width, code)) {
        if (code == kClear) {
            // Old entries need no wiping: codes above `next` are refused, and an entry is
            // rewritten before it can be used again.
            next = kFirstFree;
            width = 9;
            previous = -1;
            continue;
        }
        if (code == kEndOfData) {
            break;
        }
        if (previous < 0) {
            if (code > 255) {
                return step_failure(
                    Error::corrupt(kName, fmt::format("code {} before any table entry", code)),
                    std::move(out));
            }
        } else {
            // A code equal to `next` is valid: it names the entry that is about to be added.
            if (code > next) {
                return step_failure(
                    Error::corrupt(kName,
                                   fmt::format("code {} not in table (next {})", code, next)),
                    std::move(out));
            }
            // A full table stays as it is until a clear code; codes are still decoded with it.
            if (next < kTableSize) {
                const auto p = static_cast<unsigned>(previous);
                table->prefix[next] = static_cast<std::uint16_t>(p);
                table->length[next] = static_cast<std::uint16_t>(table->length[p] + 1);
                table->first[next] = table->first[p];
                // The new entry is the previous string plus the first byte of the current one. If
                // the code is the new entry itself, that byte is the previous string's own first:
                // codes 65, 258 give "A", then "AA". The entry must therefore exist before the
                // string is written.
                table->last[next] = code == next ? table->first[p] : table->first[code];
                ++next;
            }
        }
        const std::size_t length = table->length[code];
        if (out.size() + length > limit) {
            return step_failure(Error::limit_exceeded(limit));
        }
        out.resize(out.size() + length);
        std::size_t at = out.size();
        // The chain yields the string's last byte first, so it is written from the end. It ends
        // because a prefix is always a lower code than its entry.
        for (unsigned c = code;; c = table->prefix[c]) {
            out[--at] = table->last[c];
            if (table->length[c] == 1) {
                break;
            }
        }
        width = width_for(next, early);
        previous = static_cast<int>(code);
    }
    return out;
}

}  // namespace

StepResult decode(std::span<const std::uint8_t> data, const DecodeParams& params,
                  std::uint64_t limit) {
    return predictor::apply_after(params, decode_codes(data, params.early_change, limit), kName);
}

}  // namespace folionix::filters::lzw
