/*
 * Tests how several content streams are joined into one byte run, edited there and split again.
 * `JoinedContent::make` records in `ends` where each stream stops, separator included;
 * `stream_index_of` and `splice_streams` use those offsets to find the stream an edit belongs to.
 * The split streams come back without their separators. `pad_u16` matches the parser's comment
 * flags to the number of streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/joined_content.hpp"
#include "content/parse.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {
namespace {

cos::Bytes bytes_of(std::string_view text) {
    return cos::Bytes(text.begin(), text.end());
}

std::vector<std::string> texts(const std::vector<cos::Bytes>& streams) {
    std::vector<std::string> out;
    for (const auto& s : streams) {
        out.emplace_back(s.begin(), s.end());
    }
    return out;
}

TEST(JoinedContent, JoinsWithOneSpaceAfterEachStream) {
    const std::vector<cos::Bytes> streams{bytes_of("q"), bytes_of(""), bytes_of("Q")};
    const JoinedContent joined = JoinedContent::make(streams);
    EXPECT_EQ(joined.bytes, bytes_of("q  Q "));
    // Ends are running totals with the separator counted: 1 + 1 = 2, the empty stream adds 1 to
    // make 3, and the last gives 5.
    EXPECT_EQ(joined.ends, (std::vector<std::uint64_t>{2, 3, 5}));
    const std::vector<cos::ByteView> views{cos::as_bytes("ab")};
    EXPECT_EQ(JoinedContent::make(views).ends, (std::vector<std::uint64_t>{3}));
    EXPECT_TRUE(JoinedContent::make(std::span<const cos::Bytes>{}).bytes.empty());

    // A separator belongs to the stream before it; offsets past the end to the last stream.
    const std::pair<std::uint64_t, std::size_t> index_cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2},
                                                                 {4, 2}, {5, 2}, {99, 2}};
    for (const auto& [offset, index] : index_cases) {
        EXPECT_EQ(stream_index_of(joined, offset), index) << offset;
    }
    // Without streams the result is still 0, so a caller must not take it as proof that stream 0
    // exists.
    EXPECT_EQ(stream_index_of(JoinedContent{}, 7), 0u);
}

TEST(JoinedContent, SpliceLandsInTheStreamOfItsStart) {
    const std::vector<cos::Bytes> streams{bytes_of("q"), bytes_of("Q")};
    const JoinedContent joined = JoinedContent::make(streams);
    struct Case {
        Replacement replacement;
        std::vector<std::string> expected;
    };
    // The joined bytes are "q Q " with ends 2 and 4. An insertion at 1, on the first separator,
    // goes to stream 0, while 2 already belongs to stream 1. The range 0 to 3 covers both letters
    // and empties both streams, but neither is dropped from the list.
    const Case cases[] = {
        {{0, 1, bytes_of("q 1 0 0 1 0 0 cm")}, {"q 1 0 0 1 0 0 cm", "Q"}},
        {{1, 1, bytes_of(" X")}, {"q X", "Q"}},
        {{0, 2, {}}, {"", "Q"}},
        {{0, 3, {}}, {"", ""}},
        {{2, 3, bytes_of("S")}, {"q", "S"}},
        {{3, 99, bytes_of(" n")}, {"q", "Q n"}},  // end clamped to the bytes
        {{50, 60, bytes_of("x")}, {"q", "Qx"}},   // start clamped to the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts(splice_streams(joined, std::span(&c.replacement, 1))), c.expected)
            << c.replacement.start << "-" << c.replacement.end;
    }
    // No edits must give back the original streams.
    EXPECT_EQ(texts(splice_streams(joined, {})), (std::vector<std::string>{"q", "Q"}));
}

TEST(JoinedContent, SpliceAppliesSeveralEditsInOrder) {
    // The first stream takes 5 bytes and a separator, so the second starts at offset 6.
    const std::vector<cos::Bytes> streams{bytes_of("q 1 g"), bytes_of("0 0 m S Q")};
    const JoinedContent joined = JoinedContent::make(streams);
    // One edit per stream, then one that starts before the cursor and is moved up to it.
    const std::vector<Replacement> edits{
        {2, 5, bytes_of("0.5 g")},
        {6, 11, bytes_of("1 1 m")},
        {8, 13, bytes_of("B")},
    };
    // The second edit leaves the cursor at 11, so the third covers 11 to 13 instead of 8 to 13: it
    // removes " S" and puts "B" straight after "1 1 m".
    EXPECT_EQ(texts(splice_streams(joined, edits)),
              (std::vector<std::string>{"q 0.5 g", "1 1 mB Q"}));
}

TEST(JoinedContent, PadExtendsCommentFlagsToEveryStream) {
    const std::vector<cos::Bytes> streams{bytes_of("q"), bytes_of("Q"), bytes_of("S")};
    const JoinedContent joined = JoinedContent::make(streams);
    ParsedContent parsed;
    // One entry for three streams: the missing two are filled with zeros and the first is kept.
    parsed.comment_flags = {{1, 0}};
    EXPECT_EQ(pad_u16(joined, parsed), (std::vector<CommentFlags>{{1, 0}, {0, 0}, {0, 0}}));
    // Four entries for three streams: the list is only ever extended here, not cut down to the
    // stream count.
    parsed.comment_flags.assign(4, {0, 1});
    EXPECT_EQ(pad_u16(joined, parsed).size(), 4u);
}

}  // namespace
}  // namespace folionix::content
