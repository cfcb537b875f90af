/*
 * Checks that copying an EditOp gives an equal but independent operation, that five kinds keep
 * their numbers, and that FieldValue, Point and shared byte buffers compare as meant. The payload
 * sits in the operation's data variant and is read back with std::get, which throws if a copy
 * holds another alternative. A nested batch is reached by repeating that step on an element of
 * operations. The tests share no state, so their order doesn't matter.
 */
#include "engine/commands/edit_op.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace folionix::engine {
namespace {

TEST(EditOpCopy, KeepsAbsentListsAbsentAndDeletionsDeletions) {
    // Absent means every field or page; an empty list would mean none.
    const EditOp clear{EditOp::ClearForm{}}, redact{EditOp::ApplyRedactions{}},
        unlink{EditOp::RemoveAllLinks{}};
    const EditOp clear_copy = clear, redact_copy = redact, unlink_copy = unlink;
    EXPECT_FALSE(std::get<EditOp::ClearForm>(clear_copy.data).names.has_value());
    EXPECT_FALSE(std::get<EditOp::ApplyRedactions>(redact_copy.data).pages.has_value());
    EXPECT_FALSE(std::get<EditOp::RemoveAllLinks>(unlink_copy.data).pages.has_value());
    // A name with no code stands for a deletion; a copy that turned the missing code into an empty
    // string would set a script instead.
    const EditOp deletion{EditOp::SetDocumentJavaScript{"init", std::nullopt}};
    const EditOp copy = deletion;
    EXPECT_FALSE(std::get<EditOp::SetDocumentJavaScript>(copy.data).code.has_value());
    EXPECT_EQ(std::get<EditOp::SetDocumentJavaScript>(copy.data).name, "init");
}

TEST(EditOpCopy, DuplicatesNestedBatchesAndSharesBytes) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    EditOp inner{EditOp::Batch{"inner", {EditOp{EditOp::SetMetadata{"Title", "Old"}},
                                         EditOp{EditOp::ReplacePages{{0}, "src.pdf", {1}, bytes}}}}};
    EditOp outer{EditOp::Batch{"outer", {inner}}};

    EditOp copy = outer;
    auto& copied_inner = std::get<EditOp::Batch>(std::get<EditOp::Batch>(copy.data).operations[0].data);
    // The change is made two batches down, where a copy that shared its nested operations would
    // also alter outer.
    std::get<EditOp::SetMetadata>(copied_inner.operations[0].data).value = "New";

    const auto& source_inner =
        std::get<EditOp::Batch>(std::get<EditOp::Batch>(outer.data).operations[0].data);
    EXPECT_EQ(std::get<EditOp::SetMetadata>(source_inner.operations[0].data).value, "Old");
    // Compares addresses, not content: the copied operation becomes another owner of the same
    // buffer.
    EXPECT_EQ(std::get<EditOp::ReplacePages>(copied_inner.operations[1].data).bytes.get(), bytes.get());
    EXPECT_EQ(copy.kind(), 88u);
}

TEST(EditOpCopy, KindNumbersFollowTheTable) {
    // The numbers are literals, so renumbering one of these kinds fails here.
    EXPECT_EQ(EditOp{EditOp::RotatePages{}}.kind(), 0u);
    EXPECT_EQ(EditOp{EditOp::AddComment{}}.kind(), 20u);
    EXPECT_EQ(EditOp{EditOp::FillField{}}.kind(), 36u);
    EXPECT_EQ(EditOp{EditOp::ApplyRedactions{}}.kind(), 73u);
    EXPECT_EQ(EditOp{EditOp::ProtectWithPassword{}}.kind(), 86u);
}

}  // namespace
}  // namespace folionix::engine

namespace folionix::engine {
namespace {

TEST(RecordEquality, FieldValuesCompareVariantThenData) {
    using V = FieldValue;
    EXPECT_EQ(V{V::Radio{}}, V{V::Radio{}});
    EXPECT_NE(V{V::Radio{"Yes"}}, V{V::Radio{}});
    // Both values are empty, but a different alternative is enough to make them unequal.
    EXPECT_NE(V{V::Text{""}}, V{V::Choice{}});
    EXPECT_EQ((V{V::Choice{{"a", "b"}}}), (V{V::Choice{{"a", "b"}}}));
    EXPECT_NE((V{V::Choice{{"a", "b"}}}), (V{V::Choice{{"b", "a"}}}));
}

TEST(RecordEquality, SharedBytesByIdentityThenContent) {
    auto a = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    auto b = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    auto c = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    EXPECT_TRUE(same_bytes(a, a));
    // Two separate buffers holding 1, 2 are equal by content, while null equals nothing but null.
    EXPECT_TRUE(same_bytes(a, b));
    EXPECT_FALSE(same_bytes(a, c));
    EXPECT_FALSE(same_bytes(a, nullptr));
    EXPECT_TRUE(same_bytes(nullptr, nullptr));
    // Plain records follow numeric comparison: 0 equals -0, NaN equals nothing.
    EXPECT_EQ((Point{0.0, 1.0}), (Point{-0.0, 1.0}));
    EXPECT_NE((Point{std::nan(""), 1.0}), (Point{std::nan(""), 1.0}));
}

}  // namespace
}  // namespace folionix::engine
