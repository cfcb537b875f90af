#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/operands_matrix.hpp"
#include "content/operation.hpp"
#include "content/parse.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {
namespace {

std::string text_of(const cos::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(ContentWrite, OperationsAndInlineImages) {
    std::vector<Operation> operations{
        Operation::make("cm", {1, 0, 0, 1, 72, 720}),
        Operation::make("Q", {}),
        Operation::make("Tj", {cos::Object::string("a)b"), cos::Object::name("A B")}),
    };
    Operation image = Operation::make("ignored", {7});
    image.inline_image =
        InlineImage{cos::Dictionary{{"W", 2}, {"H", 1}, {"BPC", 8}, {"CS", cos::Object::name("G")}},
                    cos::Bytes{'x', 'y'}};
    operations.push_back(image);
    EXPECT_EQ(text_of(write_operations(operations)),
              "1 0 0 1 72 720 cm\nQ\n(a\\)b) /A#20B Tj\nBI /W 2 /H 1 /BPC 8 /CS /G ID xy\nEI\n");
    EXPECT_EQ(operations[0].span, (Span{0, 0}));
}

// Written back, parsed content reads as the same operations, inline images included.
TEST(ContentWrite, RoundTripKeepsTheOperations) {
    const std::string source =
        "q 0.5 0 0 .5 10 -20 cm /Im1 Do\n"
        "BT /F1 12 Tf [(A) -120 <00ff>] TJ ET\n"
        "BI /W 3 /H 1 /CS /RGB /BPC 8 ID \x01\x02 EI\x03\x04\x05\x06\x07\x08\x09\nEI Q\n";
    const ParsedContent first = parse(cos::as_bytes(source));
    ASSERT_EQ(first.skipped, 0u);
    const cos::Bytes written = write_operations(first.operations);
    const ParsedContent second = parse(written);
    ASSERT_EQ(first.operations.size(), second.operations.size());
    for (std::size_t i = 0; i < first.operations.size(); ++i) {
        EXPECT_EQ(first.operations[i].op, second.operations[i].op);
        EXPECT_EQ(first.operations[i].operands, second.operations[i].operands);
        EXPECT_EQ(first.operations[i].inline_image, second.operations[i].inline_image);
    }
}

// Damaged content, once parsed, is written so that it reads back as the same operations.
TEST(ContentWrite, DamagedContentReadsBackAsTheSameOperations) {
    struct Case {
        std::string_view source;
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        // A broken reference: its "R" was kept as an operator, written after the two numbers
        // and read back as a reference.
        {"2 4 09R m 1 0 R Tf", {"m", "Tf"}},
        // Image data shorter than its entries declare: written short, the declared size then
        // ended at a later EI and swallowed the operations between.
        {std::string_view("BI /W 2 /H 6 /CS /G /BPC 8 ID \0\xff EI  abcdef EI", 46),
         {"BI", "abcdef", "EI"}},
    };
    for (const auto& c : cases) {
        const ParsedContent first = parse(cos::as_bytes(c.source));
        std::vector<std::string> ops;
        for (const auto& operation : first.operations) ops.push_back(operation.op);
        ASSERT_EQ(ops, c.ops) << c.source;
        const ParsedContent second = parse(write_operations(first.operations));
        ASSERT_EQ(second.operations.size(), first.operations.size()) << c.source;
        for (std::size_t i = 0; i < first.operations.size(); ++i) {
            EXPECT_EQ(second.operations[i].op, first.operations[i].op) << c.source;
            EXPECT_EQ(second.operations[i].operands, first.operations[i].operands) << c.source;
        }
    }
    // The short image keeps its bytes, padded with zeros to the declared 12.
    const ParsedContent image = parse(cos::as_bytes(cases[1].source));
    const ParsedContent again = parse(write_operations(image.operations));
    cos::Bytes padded{0x00, 0xff};
    padded.resize(12, 0);
    EXPECT_EQ(again.operations[0].inline_image->data, padded);
}

TEST(OperandsMatrix, SixNumbersOnly) {
    EXPECT_EQ(operands_matrix(std::vector<cos::Object>{1, 2, 3, 4, 5, 6}),
              (geom::Matrix{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(operands_matrix(std::vector<cos::Object>{0.5, 0, 0, 2, 0, -1.5}),
              (geom::Matrix{0.5, 0, 0, 2, 0, -1.5}));
    EXPECT_FALSE(operands_matrix(std::vector<cos::Object>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(operands_matrix(std::vector<cos::Object>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(operands_matrix(std::vector<cos::Object>{1, 2, cos::Object::name("x"), 4, 5, 6}));
}

// cm and Tm as interpreters read them: the last six operands count, those in front do not.
TEST(MatrixFromOperands, LastSixNumbers) {
    const auto x = cos::Object::name("x");
    EXPECT_EQ(matrix_from_operands(std::vector<cos::Object>{7, 1, 0, 0, 1, 5, 6}),
              (geom::Matrix{1, 0, 0, 1, 5, 6}));
    EXPECT_EQ(matrix_from_operands(std::vector<cos::Object>{x, 1, 0.5, 0, 1, 5, 6.25}),
              (geom::Matrix{1, 0.5, 0, 1, 5, 6.25}));
    EXPECT_FALSE(matrix_from_operands(std::vector<cos::Object>{1, 0, 0, 1, 5}));
    EXPECT_FALSE(matrix_from_operands(std::vector<cos::Object>{1, 0, 0, 1, 5, x}));
    EXPECT_FALSE(matrix_from_operands(std::vector<cos::Object>{}));
}

}  // namespace
}  // namespace folionix::content
