#include <gtest/gtest.h>

#include "test_support.hpp"

namespace folionix::filters {
namespace {

using namespace testing;

struct Case {
    std::string_view input;
    std::string_view expected;  // "ok: " and the text, or the error's display text
    std::uint64_t limit = kNoLimit;
};

void run_table(FilterKind::Tag tag, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(decode_one(tag, bytes(c.input), c.limit)), c.expected)
            << "input \"" << c.input << "\" limit " << c.limit;
    }
}

TEST(AsciiHex, Decodes) {
    using namespace std::string_view_literals;
    run_table(FilterKind::Tag::AsciiHex,
              {
                  {"4", "ok: @"},  // odd last digit gets an implied 0
                  {"61 62>", "ok: ab"},
                  {"6\0001\t6\n2\f6\r3 "sv, "ok: abc"},  // white space anywhere, no ">" needed
                  {"4a4B>zz", "ok: JK"},                 // both cases; the rest after ">" ignored
                  {"", "ok: "},
                  {"4G", "ASCIIHexDecode: corrupt data: invalid character 0x47 at offset 1"},
                  {"61\x0b", "ASCIIHexDecode: corrupt data: invalid character 0x0b at offset 2"},
              });
}

TEST(AsciiHex, StopsAtTheLimit) {
    run_table(FilterKind::Tag::AsciiHex,
              {
                  {"616263", "ok: abc", 3},
                  {"616263", "decoded output exceeds the limit of 2 bytes", 2},
                  {"616", "ok: a`", 2},
                  {"616", "decoded output exceeds the limit of 1 bytes", 1},
              });
}

TEST(Ascii85, Decodes) {
    using namespace std::string_view_literals;
    run_table(FilterKind::Tag::Ascii85,
              {
                  {"<~G^4T~>", "ok: xyz"},
                  {" \n<~G^\n4T~", "ok: xyz"},
                  {"G^4T", "ok: xyz"},  // neither "<~" nor "~" is required
                  {"z", "ok: \0\0\0\0"sv},
                  {"s8W-!~>", "ok: \xff\xff\xff\xff"},
                  {"9jqo^~>junk", "ok: Man "},
                  {"Gz", "ASCII85Decode: corrupt data: 'z' inside a group at 1"},
                  {"  <~Gz", "ASCII85Decode: corrupt data: 'z' inside a group at 1"},
                  {"G~>", "ASCII85Decode: corrupt data: final group has a single character"},
                  {"s8W-\"", "ASCII85Decode: corrupt data: group ending at 4 exceeds 2^32"},
                  {"uu~>", "ASCII85Decode: corrupt data: final group exceeds 2^32"},
                  {"ab{", "ASCII85Decode: corrupt data: invalid character 0x7b at 2"},
              });
}

TEST(Ascii85, StopsAtTheLimit) {
    using namespace std::string_view_literals;
    run_table(FilterKind::Tag::Ascii85,
              {
                  {"z", "ok: \0\0\0\0"sv, 4},
                  {"z", "decoded output exceeds the limit of 3 bytes", 3},
                  {"9jqo^", "decoded output exceeds the limit of 3 bytes", 3},
                  {"G^4T", "ok: xyz", 3},
                  {"G^4T", "decoded output exceeds the limit of 2 bytes", 2},
              });
}

TEST(RunLength, Decodes) {
    using namespace std::string_view_literals;
    run_table(FilterKind::Tag::RunLength,
              {
                  {"\002abc\376x\200", "ok: abcxxx"},
                  {"\002abc\200\005zzz", "ok: abc"},  // nothing after end-of-data is read
                  {"\000a\377b"sv, "ok: abb"},
                  {"\376", "RunLengthDecode: corrupt data: truncated repeat run"},
                  {"\003ab", "RunLengthDecode: corrupt data: truncated literal run"},
                  {"\002abc\376x\200", "ok: abcxxx", 6},
                  {"\002abc\376x\200", "decoded output exceeds the limit of 5 bytes", 5},
              });
    // 129, the longest repeat: 128 copies.
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::RunLength, bytes("\201b"))),
              "ok: " + std::string(128, 'b'));
}

TEST(RunLength, TolerantModeKeepsTheBytesOfATruncatedRun) {
    using namespace std::string_view_literals;
    EXPECT_EQ(
        outcome(decode_one(FilterKind::Tag::RunLength, bytes("\000x\002yz"sv), kNoLimit, false)),
        "ok: xyz");
    EXPECT_EQ(
        outcome(decode_one(FilterKind::Tag::RunLength, bytes("\000x\376"sv), kNoLimit, false)),
        "ok: x");
}

}  // namespace
}  // namespace folionix::filters
