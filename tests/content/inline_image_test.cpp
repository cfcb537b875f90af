#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/inline_image.hpp"
#include "content/parse.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {
namespace {

using namespace std::string_literals;

ParsedContent parse_text(std::string_view text) {
    return parse(cos::as_bytes(text));
}

std::string data_of(const Operation& operation) {
    const auto& data = operation.inline_image->data;
    return std::string(data.begin(), data.end());
}

// Four data bytes that look like the end of an image.
const std::string kTrickyData = " EI ";

// A known length reads data that contains " EI "; where the length cannot be computed, the first
// EI with white space around it ends the data.
TEST(InlineImage, ComputedLengthOrSearch) {
    struct Case {
        std::string header;
        bool computed;
    };
    const Case cases[] = {
        {"BI /W 4 /H 1 /BPC 8 /CS /G ID", true},
        {"BI /W 4 /H 1 /BPC 8 /CS /G /F /AHx ID", false},   // filtered
        {"BI /W 4 /H 1 /BPC 8 /CS /G /F [] ID", true},      // empty filter list is no filter
        {"BI /W 4 /H 1 /BPC 8 /CS /G /Filter null /F /AHx ID", false},  // either key filters
        {"BI /W 4 /H 1 /BPC 8 /CS /G /Filter [] /F /AHx ID", false},
        {"BI /W 4 /H 1 /BPC 8 /CS /G /Filter /AHx /F null ID", false},
        {"BI /W 4 /H 1 /BPC 8 /CS /G /Filter null /F [] ID", true},
        {"BI /W 4 /Width 5 /H 1 /BPC 8 /CS /G ID", false},  // conflicting width
        {"BI /W 4 /Width 4 /H 1 /BPC 8 /CS /G ID", true},
        {"BI /IM true /W 16 /H 2 ID", true},          // 2 rows of 2 bytes
        {"BI /IM true /BPC 2 /W 16 /H 2 ID", false},  // a mask has 1 bit per sample
        {"BI /W 4 /H 1 /BPC 8 /CS [/I /G 1 <0000ff>] ID", true},
        {"BI /W 4 /H 1 /BPC 16 /CS [/I /G 1 <0000ff>] ID", false},
        {"BI /W 2 /H 1 /BPC 16 /CS /G ID", true},    // 16 bits allowed for device spaces
        {"BI /W 4 /H 1 /BPC 3 /CS /G ID", false},    // not a power of two
        {"BI /W 4 /H 1 /BPC 8 /CS /Cs1 ID", false},  // named space from resources
        {"BI /W 4.0 /H 1 /BPC 8.0 /CS /DeviceGray ID", true},
        {"BI /W 4.5 /H 1 /BPC 8 /CS /G ID", false},
        {"BI /W 4 /H 1 /BPC 8 ID", false},  // no colour space
    };
    for (const auto& c : cases) {
        const ParsedContent parsed = parse_text(c.header + " " + kTrickyData + " EI Q");
        ASSERT_FALSE(parsed.operations.empty()) << c.header;
        const Operation& image = parsed.operations[0];
        ASSERT_TRUE(image.inline_image) << c.header;
        if (c.computed) {
            EXPECT_EQ(data_of(image), kTrickyData) << c.header;
            EXPECT_EQ(parsed.operations.size(), 2u) << c.header;
        } else {
            EXPECT_EQ(data_of(image), "") << c.header;
            EXPECT_GT(parsed.operations.size(), 2u) << c.header;
        }
        EXPECT_EQ(parsed.operations.back().op, "Q") << c.header;
    }
}

TEST(InlineImage, KeepsEntriesAsWrittenAndSpansTheWholeImage) {
    const std::string text = "5 BI /W 2 /H 1 /BPC 8 /CS /G /W 2 ID ab\nEI";
    const ParsedContent parsed = parse_text(text);
    ASSERT_EQ(parsed.operations.size(), 1u);
    const Operation& image = parsed.operations[0];
    EXPECT_EQ(image.op, "BI");
    EXPECT_TRUE(image.operands.empty());
    EXPECT_EQ(image.span, (Span{0, text.size()}));
    const auto& dict = image.inline_image->dict;
    ASSERT_EQ(dict.size(), 4u);  // a repeated key keeps its first place
    EXPECT_EQ(dict.entries()[0].key, "W");
    EXPECT_EQ(dict.entries()[3].key, "CS");
    EXPECT_EQ(data_of(image), "ab");
    EXPECT_EQ(parsed.skipped, 0u);  // the operand before BI is dropped, not counted
}

TEST(InlineImage, AbandonedImageIsSkippedUpToItsEI) {
    const std::string text = "BI /W 1 2 ID xy EI Q";
    const ParsedContent parsed = parse_text(text);
    ASSERT_EQ(parsed.operations.size(), 1u);
    EXPECT_EQ(parsed.operations[0].op, "Q");
    EXPECT_EQ(parsed.skipped, text.find(" Q"));
}

TEST(InlineImage, EndsOfData) {
    // Bytes end before ID: the entries read so far, no data.
    ParsedContent parsed = parse_text("BI /W 2 /H 1 ");
    ASSERT_EQ(parsed.operations.size(), 1u);
    EXPECT_EQ(parsed.operations[0].inline_image->dict.size(), 2u);
    EXPECT_EQ(parsed.skipped, 0u);
    // No EI at all: the data runs to the end.
    parsed = parse_text("BI /F /Fl ID abc");
    ASSERT_EQ(parsed.operations.size(), 1u);
    EXPECT_EQ(data_of(parsed.operations[0]), "abc");
    // EI right after the separator byte: empty data.
    parsed = parse_text("BI ID\nEI Q");
    ASSERT_EQ(parsed.operations.size(), 2u);
    EXPECT_EQ(data_of(parsed.operations[0]), "");
}

TEST(InlineImage, FindEndNeedsWhiteSpaceBeforeAndABoundaryAfter) {
    const auto find = [](std::string_view text) {
        return find_inline_image_end(cos::as_bytes(text), 0);
    };
    EXPECT_FALSE(find("aEI bEIx"));
    auto end = find("a\rEI/");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->data_end, 1u);
    EXPECT_EQ(end->resume, 4u);
    end = find("EI");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->data_end, 0u);
    EXPECT_EQ(end->resume, 2u);
}

}  // namespace
}  // namespace folionix::content
