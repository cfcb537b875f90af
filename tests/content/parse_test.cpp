// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/parse.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {
namespace {

ParsedContent parse_text(std::string_view text) {
    return parse(cos::as_bytes(text));
}

std::vector<std::string> operators(const ParsedContent& parsed) {
    std::vector<std::string> out;
    for (const auto& operation : parsed.operations) {
        out.push_back(operation.op);
    }
    return out;
}

TEST(ContentParse, OperandsGatherBeforeTheirOperator) {
    const ParsedContent parsed = parse_text("q 1 0 0 1 0 0 cm Q");
    ASSERT_EQ(operators(parsed), (std::vector<std::string>{"q", "cm", "Q"}));
    EXPECT_TRUE(parsed.operations[0].operands.empty());
    const Operation& cm = parsed.operations[1];
    EXPECT_EQ(cm.operands, (std::vector<cos::Object>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(cm.span, (Span{2, 16}));
    EXPECT_EQ(parsed.operations[2].span, (Span{17, 18}));
    EXPECT_EQ(parsed.skipped, 0u);
}

TEST(ContentParse, ReadsEveryOperandKind) {
    const ParsedContent parsed =
        parse_text("true false null /F1 (a b) <4142> [1 /X] << /K 2 0 R >> -.5 Xy");
    ASSERT_EQ(parsed.operations.size(), 1u);
    const auto& operands = parsed.operations[0].operands;
    ASSERT_EQ(operands.size(), 9u);
    EXPECT_EQ(operands[0], cos::Object(true));
    EXPECT_EQ(operands[1], cos::Object(false));
    EXPECT_TRUE(operands[2].is_null());
    EXPECT_TRUE(operands[3].is_name("F1"));
    EXPECT_EQ(operands[4], cos::Object::string("a b"));
    EXPECT_EQ(operands[5], cos::Object::string("AB", true));
    EXPECT_EQ(operands[6], cos::Object(cos::Array{1, cos::Object::name("X")}));
    EXPECT_EQ(operands[7].as_dict()->get_reference("K"), (cos::ObjectId{2, 0}));
    EXPECT_EQ(operands[8], cos::Object(-0.5));
    EXPECT_EQ(parsed.operations[0].span.start, 0u);
}

// Unknown words are operators: no list of known operators is consulted.
TEST(ContentParse, EveryOtherWordIsAnOperator) {
    EXPECT_EQ(operators(parse_text("1 2 mz ' \" T* %c\nfoo")),
              (std::vector<std::string>{"mz", "'", "\"", "T*", "foo"}));
}

TEST(ContentParse, PassesOverWhatCannotBeReadAndCountsIt) {
    struct Case {
        std::string_view text;
        std::vector<std::string> ops;
        std::uint64_t skipped;
    };
    const Case cases[] = {
        {"1 2", {}, 2},         // operands left without an operator
        {"1 2 ) m", {"m"}, 1},  // stray delimiter
        {"] } { >", {}, 4},
        {"q (abc Q", {"q"}, 6},        // unterminated string drops the rest
        {"<zz> Tj", {"zz", "Tj"}, 2},  // bad hex string: "<" and ">" skipped
        {"1abc", {"abc"}, 1},          // not a number: the digit goes
        {"+ m", {"m"}, 1},
        {"[1 2 m", {"m"}, 5},            // an array cannot hold an operator
        {"<< /A 1 m", {"m"}, 8},         // nor a dictionary
        {"[(m]) 1] n", {"n"}, 0},        // a word inside a string is no operator
        {"2 4 09R m", {"m"}, 3},         // a broken reference: "0", "9" and "R" go
    };
    for (const auto& c : cases) {
        const ParsedContent parsed = parse_text(c.text);
        EXPECT_EQ(operators(parsed), c.ops) << c.text;
        EXPECT_EQ(parsed.skipped, c.skipped) << c.text;
    }
    EXPECT_EQ(parse_text("1 2 ) m").operations[0].operands, (std::vector<cos::Object>{1, 2}));
}

// Each unclosed opener used to read on to the end of the content, so these took minutes.
TEST(ContentParse, ManyUnclosedOpenersAreSkippedInOnePass) {
    for (const std::string_view opener : {"[", "<<", "[<<"}) {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += opener;
        const std::uint64_t openers = text.size();
        text += " m";
        const ParsedContent parsed = parse_text(text);
        EXPECT_EQ(operators(parsed), (std::vector<std::string>{"m"})) << opener;
        EXPECT_EQ(parsed.skipped, openers + 1) << opener;
    }
}

TEST(ContentParse, CommentsAcrossStreamSeparatorsAreFlagged) {
    // Two joined streams "q %c" and "Q\nS": the comment ends the first stream unterminated and
    // runs over the separator into the second stream's first line.
    const std::string joined = "q %c Q\nS ";
    const std::vector<std::uint64_t> ends{5, 9};
    const ParsedContent parsed = parse(cos::as_bytes(joined), ends);
    EXPECT_EQ(operators(parsed), (std::vector<std::string>{"q", "S"}));
    EXPECT_EQ(parsed.comment_flags, (std::vector<CommentFlags>{{0, 1}, {1, 0}}));

    // A comment ended by a line break inside its own stream flags nothing.
    const std::vector<std::uint64_t> clean_ends{6, 8};
    const ParsedContent clean = parse(cos::as_bytes(std::string_view("q %c\n Q ")), clean_ends);
    EXPECT_EQ(clean.comment_flags, (std::vector<CommentFlags>{{0, 0}, {0, 0}}));
    // A comment running to the very end flags the last stream, which has no next one.
    const std::vector<std::uint64_t> last_ends{2, 7};
    const ParsedContent last = parse(cos::as_bytes(std::string_view("q Q %x ")), last_ends);
    EXPECT_EQ(last.comment_flags, (std::vector<CommentFlags>{{0, 0}, {0, 1}}));
}

}  // namespace
}  // namespace folionix::content
