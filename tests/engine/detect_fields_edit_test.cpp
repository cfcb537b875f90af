/*
 * Turns a hand-built list of field candidates into a single edit and inspects the batch inside it,
 * operation by operation, without opening a document.
 */
#include <gtest/gtest.h>

#include "engine/commands/detect_form_fields.hpp"
#include "forms/author/patch_field.hpp"

namespace folionix::engine {
namespace {

TEST(DetectFieldsEdit, OneNamedStepWithTheKindsAndTurnsOfItsCandidates) {
    using forms::kDetectedCheckBox, forms::kDetectedComb, forms::kDetectedText;
    const FieldCandidate candidates[] = {
        {kDetectedText, 0, "tall", {0, 0, 100, 40}, 0, 0},
        {kDetectedText, 0, "thirty", {0, 0, 100, 30}, 0, 0},
        // On a page turned a quarter the width runs along the lines of text.
        {kDetectedText, 0, "turned", {0, 0, 40, 20}, 1, 90},
        {kDetectedComb, 6, "comb", {0, 0, 90, 20}, 0, 0},
        {kDetectedCheckBox, 0, "box", {0, 0, 10, 10}, 0, 0},
    };
    const EditOp op = detect_fields_edit(candidates);
    const auto* batch = std::get_if<EditOp::Batch>(&op.data);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->name, "Detect form fields");
    // Five candidates give seven operations: each is added in list order, and the turned one and
    // the comb each bring a property change right after their add, at indexes 3 and 5.
    ASSERT_EQ(batch->operations.size(), 7u);

    const auto added = [&](std::size_t i) {
        return std::get<EditOp::AddField>(batch->operations[i].data);
    };
    // The line height decides: 40 is multiline and 30 is not, while the turned box, 40 wide and 20
    // high, counts as 40 high.
    const auto multiline = [&](std::size_t i) {
        return std::get<NewField::Text>(added(i).field.kind).multiline;
    };
    EXPECT_TRUE(multiline(0));
    EXPECT_FALSE(multiline(1));
    EXPECT_TRUE(multiline(2));
    EXPECT_EQ(added(2).page, 1u);

    // The turn finds its field by name, so it has to come after the add, and it carries the
    // rectangle again with the rotation.
    const auto& turn = std::get<EditOp::ChangeFieldProperties>(batch->operations[3].data);
    EXPECT_EQ(turn.name, "turned");
    EXPECT_EQ(turn.patch->rect, (Rect{0, 0, 40, 20}));
    ASSERT_TRUE(turn.patch->full && turn.patch->full->rotation);
    EXPECT_EQ(turn.patch->full->rotation->degrees, 90);

    EXPECT_FALSE(multiline(4));
    const auto& comb = std::get<EditOp::ChangeFieldProperties>(batch->operations[5].data);
    EXPECT_EQ(comb.patch->max_length, 6u);
    EXPECT_EQ(comb.patch->flag_changes,
              (std::vector<std::pair<std::uint32_t, bool>>{{16777216u, true}}));
    EXPECT_FALSE(comb.patch->rect);

    EXPECT_TRUE(std::holds_alternative<NewField::CheckBox>(added(6).field.kind));
}

}  // namespace
}  // namespace folionix::engine
