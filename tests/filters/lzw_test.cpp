#include <gtest/gtest.h>

#include <map>

#include "test_support.hpp"

namespace folionix::filters {
namespace {

using namespace testing;

// A plain LZW encoder for round trips. It never sends a clear code after the first, so long
// inputs fill the table and go on with 12-bit codes. The decoder learns each entry one code
// later than the encoder makes it, so a code is sent at the width the decoder will then expect.
Bytes lzw_encode(const Bytes& data, bool early_change) {
    Bytes out;
    std::uint32_t bits = 0;
    int held = 0;
    const auto put = [&](unsigned code, unsigned width) {
        bits = (bits << width) | code;
        held += static_cast<int>(width);
        while (held >= 8) {
            held -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    };
    const auto width_for = [&](unsigned next) {
        const unsigned n = next + (early_change ? 1 : 0);
        return n < 512 ? 9u : n < 1024 ? 10u : n < 2048 ? 11u : 12u;
    };
    std::map<std::pair<int, std::uint8_t>, unsigned> table;
    unsigned next = 258;
    put(256, 9);
    int current = -1;
    for (const std::uint8_t b : data) {
        if (current < 0) {
            current = b;
            continue;
        }
        const auto found = table.find({current, b});
        if (found != table.end()) {
            current = static_cast<int>(found->second);
            continue;
        }
        put(static_cast<unsigned>(current), width_for(std::min(next, 4096u) - 1));
        if (next < 4096) {
            table[{current, b}] = next++;
        }
        current = b;
    }
    if (current >= 0) {
        put(static_cast<unsigned>(current), width_for(std::min(next, 4096u) - 1));
        if (next < 4096) {
            ++next;  // the decoder adds an entry for this code too
        }
    }
    put(257, width_for(std::min(next, 4096u) - 1));
    if (held > 0) {
        put(0, 8 - held);
    }
    return out;
}

Bytes hex(std::initializer_list<std::uint8_t> values) {
    return Bytes(values);
}

TEST(Lzw, DecodesCodesUpToEndOfData) {
    const Bytes data = hex({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01});
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, data)), "ok: -----A---B");
    // Without the end-of-data code (the last 9 bits) the same text comes back.
    const Bytes cut(data.begin(), data.end() - 1);
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, cut)), "ok: -----A---B");
}

TEST(Lzw, BadCodes) {
    struct Case {
        Bytes data;
        const char* expected;
    };
    const Case cases[] = {
        // 258 as the first code: 100000010
        {hex({0x81, 0x00}), "LZWDecode: corrupt data: code 258 before any table entry"},
        // 'A' then 259: 001000001 100000011
        {hex({0x20, 0xC0, 0xC0}), "LZWDecode: corrupt data: code 259 not in table (next 258)"},
        // 'A', clear, then 258, which the clear has forgotten: 001000001 100000000 100000010
        {hex({0x20, 0xC0, 0x20, 0x40}), "LZWDecode: corrupt data: code 258 before any table entry"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, c.data)), c.expected);
    }
    // Tolerant decoding keeps the "A" decoded before the bad code.
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, cases[1].data, kNoLimit, false)), "ok: A");
}

// Long enough input fills the table and switches widths at 512, 1024 and 2048; with the wrong
// early-change setting the widths switch one code apart and the data does not come back.
TEST(Lzw, RoundTripsThroughEveryCodeWidth) {
    Bytes plain;
    std::uint32_t state = 7;
    while (plain.size() < 60000) {
        state = state * 1103515245 + 12345;
        plain.push_back(static_cast<std::uint8_t>('a' + (state >> 16) % 16));
    }
    for (const bool early : {true, false}) {
        const Bytes packed = lzw_encode(plain, early);
        const DecodeParams right{.early_change = early ? 1 : 0};
        const DecodeParams wrong{.early_change = early ? 0 : 1};
        EXPECT_EQ(decode_one(FilterKind::Tag::Lzw, packed, kNoLimit, true, right), plain) << early;
        EXPECT_NE(decode_one(FilterKind::Tag::Lzw, packed, kNoLimit, false, wrong), plain) << early;
    }
    // Any non-zero value means early change.
    const DecodeParams odd{.early_change = -3};
    EXPECT_EQ(decode_one(FilterKind::Tag::Lzw, lzw_encode(plain, true), kNoLimit, true, odd),
              plain);
}

TEST(Lzw, StopsAtTheLimitAndRunsThePredictor) {
    const Bytes data = hex({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01});
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, data, 10)), "ok: -----A---B");
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, data, 9, false)),
              "decoded output exceeds the limit of 9 bytes");
    const DecodeParams bad{.predictor = 12, .columns = 0};
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Lzw, data, kNoLimit, true, bad)),
              "LZWDecode: corrupt data: invalid Columns 0");
}

}  // namespace
}  // namespace folionix::filters
