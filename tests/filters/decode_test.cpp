#include <gtest/gtest.h>

#include "filters/flate_encode.hpp"
#include "test_support.hpp"

namespace folionix::filters {
namespace {

using namespace testing;

TEST(Decode, UnsupportedFilterAnywhereRefusesTheWholeChain) {
    struct Case {
        std::vector<Filter> chain;
        const char* expected;
    };
    const Case cases[] = {
        {{{FilterKind::Tag::Flate, {}}, {FilterKind::from_name("DCT"), {}}},
         "unsupported filter: DCTDecode"},
        {{{FilterKind::from_name("/JBIG2Decode"), {}}}, "unsupported filter: JBIG2Decode"},
        {{{FilterKind::Tag::Crypt, {}}}, "unsupported filter: Crypt"},
        {{{FilterKind::Tag::AsciiHex, {}},
          {FilterKind::from_name("Foo"), {}},
          {FilterKind::Tag::Jpx, {}}},
         "unsupported filter: Foo"},
    };
    // The data is not valid for any filter: nothing may be decoded before the refusal.
    const Bytes garbage = bytes("not data at all");
    for (const Case& c : cases) {
        for (const bool strict : {true, false}) {
            EXPECT_EQ(outcome(decode(c.chain, garbage, kNoLimit, strict)), c.expected);
        }
    }
}

TEST(Decode, EmptyChainCopiesTheInputWhateverTheLimit) {
    EXPECT_EQ(outcome(decode({}, bytes("longer than the limit"), 3, true)),
              "ok: longer than the limit");
}

TEST(Decode, FiltersRunInOrderAndEachGetsTheFullLimit) {
    // Hex of a run-length stream of 7 bytes that expands to 6.
    const Bytes data = bytes("02616263FE7880");
    const std::vector<Filter> chain = {{FilterKind::Tag::AsciiHex, {}},
                                       {FilterKind::Tag::RunLength, {}}};
    EXPECT_EQ(outcome(decode(chain, data, 7, true)), "ok: abcxxx");
    EXPECT_EQ(outcome(decode(chain, data, 6, true)), "decoded output exceeds the limit of 6 bytes");
}

TEST(Decode, StrictStopsAtDamageTolerantHandsOnWhatWasDecoded) {
    // The hex data breaks after a whole run-length stream with no end-of-data byte.
    const Bytes data = bytes("02616263FE78 X 80");
    const std::vector<Filter> chain = {{FilterKind::Tag::AsciiHex, {}},
                                       {FilterKind::Tag::RunLength, {}}};
    EXPECT_EQ(outcome(decode(chain, data, kNoLimit, true)),
              "ASCIIHexDecode: corrupt data: invalid character 0x58 at offset 13");
    EXPECT_EQ(outcome(decode(chain, data, kNoLimit, false)), "ok: abcxxx");
    // Every damaged filter of the chain is passed over.
    const Bytes broken = bytes("02616263FE X");
    EXPECT_EQ(outcome(decode(chain, broken, kNoLimit, false)), "ok: abc");
}

TEST(Decode, InputIsReadThroughAFlateChain) {
    const Bytes packed = flate_encode(bytes("<~9jqo^~>"));
    const std::vector<Filter> chain = {{FilterKind::from_name("Fl"), {}},
                                       {FilterKind::from_name("A85"), {}}};
    EXPECT_EQ(outcome(decode(chain, packed, 9, true)), "ok: Man ");
}

// Random bytes through every decoder and predictor: each call ends with an error or with output
// within the limit (run under the sanitizers, this also catches reads past the input).
TEST(Decode, ArbitraryInputStaysWithinTheLimit) {
    const DecodeParams params[] = {
        {},
        {.predictor = 2, .colors = 3, .bits_per_component = 4, .columns = 5},
        {.predictor = 2, .bits_per_component = 16, .columns = 3},
        {.predictor = 12, .colors = 2, .columns = 7},
        {.predictor = 15, .bits_per_component = 1, .columns = 1'000'000'000'000},
    };
    const FilterKind::Tag kinds[] = {FilterKind::Tag::Flate, FilterKind::Tag::Lzw,
                                     FilterKind::Tag::AsciiHex, FilterKind::Tag::Ascii85,
                                     FilterKind::Tag::RunLength};
    std::uint32_t state = 99;
    const auto next = [&state] {
        state = state * 1664525 + 1013904223;
        return state >> 8;
    };
    constexpr std::uint64_t limit = 1000;
    for (int round = 0; round < 400; ++round) {
        Bytes data(next() % 300);
        for (auto& b : data) {
            b = static_cast<std::uint8_t>(next());
        }
        if (round % 4 == 0 && data.size() > 8) {
            // Give some inputs a valid start so the decoders get past their first bytes.
            const Bytes packed = flate_encode(data);
            data.insert(data.begin(), packed.begin(), packed.end() - data.size() / 3);
        }
        for (const FilterKind::Tag kind : kinds) {
            for (const DecodeParams& p : params) {
                for (const bool strict : {true, false}) {
                    const auto result = decode_one(kind, data, limit, strict, p);
                    if (result) {
                        EXPECT_LE(result->size(), limit);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace folionix::filters
