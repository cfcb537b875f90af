// Form edits through the session: filling and clearing are one undoable revision each, and a
// refused value leaves the document untouched.
#include <gtest/gtest.h>

#include "engine/commands/edit_op.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

// Sends form edits through the engine session and checks the outcome by listing the document's
// fields again. A test opens the bytes of a PDF, passes EditOp values to apply_change, and reads
// names and values back from the document the session holds at that moment. The helper that reads
// a value gives an empty list for a field without a value and "<no field>" for a missing name, so
// the two can't be confused. Steps within a test build on one another: undo takes back the latest
// accepted edit, so moving or adding an edit shifts what the later checks see.
std::vector<std::string> value_of(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields) {
        if (field.name == name)
            return field.value;
    }
    return {"<no field>"};
}

TEST(FormEdits, FillAndClearAreUndoableRevisions) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("field-types.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();

    ASSERT_TRUE(
        engine.apply_change(*id, EditOp{EditOp::FillField{"text", {FieldValue::Text{"Hi"}}}}));
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::FillField{"checkbox1", {FieldValue::Check{true}}}}));
    EXPECT_EQ(value_of(engine, *id, "text"), std::vector<std::string>{"Hi"});
    // A checked box reads back as the text "Yes", not as a boolean.
    EXPECT_EQ(value_of(engine, *id, "checkbox1"), std::vector<std::string>{"Yes"});

    // A refused value is an error and changes nothing.
    const auto refused =
        engine.apply_change(*id, EditOp{EditOp::FillField{"list1", {FieldValue::Text{"nine"}}}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("has no option \"nine\""), std::string::npos)
        << refused.error().to_string();
    // One unknown name is enough to refuse a clear by name; with std::nullopt below, the clear
    // covers the whole form.
    EXPECT_FALSE(
        engine.apply_change(*id, EditOp{EditOp::ClearForm{std::vector<std::string>{"zz"}}}));

    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::ClearForm{std::nullopt}}));
    EXPECT_TRUE(value_of(engine, *id, "text").empty());
    EXPECT_TRUE(value_of(engine, *id, "checkbox1").empty());
    // This takes back the clear, and the next undo the checkbox fill, the later of the two fills.
    // Had a refused edit left a revision, the second undo would have removed that instead and the
    // checkbox would still read "Yes".
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(value_of(engine, *id, "text"), std::vector<std::string>{"Hi"});
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_TRUE(value_of(engine, *id, "checkbox1").empty());
}

TEST(FormEdits, AddedFieldsCanBeFilledAndDeleted) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "plain.pdf", std::nullopt, testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    EditOp::AddField add;
    add.name = "Comments";
    add.field.kind = NewField::Text{true};
    add.rect = Rect{50, 50, 250, 120};
    // EditOp{add} copies add, so the same request can be sent again below to provoke the duplicate
    // name.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{add}));
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::FillField{"Comments", {FieldValue::Text{"Two\nlines"}}}}));
    EXPECT_EQ(value_of(engine, *id, "Comments"), std::vector<std::string>{"Two\nlines"});
    // The same name again is refused, and so is a copy onto a page that has one.
    EXPECT_FALSE(engine.apply_change(*id, EditOp{add}));
    // The added field names no page and lands on page 0, so a copy onto page 0 collides with it.
    const auto copied = engine.apply_change(*id, EditOp{EditOp::DuplicateField{"Comments", {0}}});
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().to_string(), "\"Comments\" is already on those pages");
    EXPECT_TRUE(engine.apply_change(*id, EditOp{EditOp::SetTabOrder{{0}, 1}}));
    EXPECT_FALSE(engine.apply_change(*id, EditOp{EditOp::SetTabOrder{{0}, 9}}));
    EXPECT_TRUE(engine.apply_change(*id, EditOp{EditOp::MoveFieldInTabOrder{"Comments", true}}));
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::DeleteFields{"Comments"}}));
    EXPECT_EQ(value_of(engine, *id, "Comments"), std::vector<std::string>{"<no field>"});
    // One undo reverses just the deletion, so the field returns with the text it was filled with,
    // not as newly added.
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(value_of(engine, *id, "Comments"), std::vector<std::string>{"Two\nlines"});
}

TEST(FormEdits, PropertyChangesRenameAndRefuseWhole) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "plain.pdf", std::nullopt, testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    EditOp::AddField add;
    add.name = "Total";
    add.field.kind = NewField::Text{false};
    add.rect = Rect{50, 50, 250, 70};
    ASSERT_TRUE(engine.apply_change(*id, EditOp{add}));

    FieldPatch patch;
    patch.name = "Sum";
    patch.tooltip = "the total";
    patch.rect = Rect{60, 60, 10, 90};
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::ChangeFieldProperties{"Total", patch}}));
    // The old name must be gone and the new one present without a value: "<no field>" against an
    // empty list.
    EXPECT_EQ(value_of(engine, *id, "Total"), std::vector<std::string>{"<no field>"});
    EXPECT_EQ(value_of(engine, *id, "Sum"), std::vector<std::string>{});

    // A comb without a character limit is refused after the rename was written: the session
    // drops the whole change.
    const std::uint64_t revision = engine.find(*id)->revision();
    FieldPatch comb;
    comb.name = "Other";
    // The pair is a flag mask and its wanted state. 0x1000000 is 1 << 24, the comb flag that the
    // refusal names; this text field was given no character limit.
    comb.flag_changes = {{0x1000000, true}};
    const auto refused = engine.apply_change(*id, EditOp{EditOp::ChangeFieldProperties{"Sum", comb}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "a comb of characters needs a character limit");
    EXPECT_EQ(engine.find(*id)->revision(), revision);
    // Had the written rename survived the refusal, the field would now be called "Other" and this
    // would read "<no field>".
    EXPECT_EQ(value_of(engine, *id, "Sum"), std::vector<std::string>{});
}

// A show/hide action and a script's effects arrive as field changes: values, visibility and the
// read-only flag, one undoable revision.
TEST(FormEdits, ScriptEffectsChangeValuesAndVisibility) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes(
        "plain.pdf", std::nullopt, testing::read_file(testing::kCorpus / "forms/field-types.pdf"));
    ASSERT_TRUE(id);
    // Returns a copy, so `changed` keeps the state before the undo while later calls list the
    // fields afresh. An unknown name gives an empty Field, which has no widgets; hence the check
    // before front().
    const auto field_named = [&](std::string_view name) {
        for (const forms::Field& field : forms::fields(*engine.find(*id)->document).fields)
            if (field.name == name) return field;
        return forms::Field{};
    };
    js::FieldChange hide;
    hide.name = "text";
    hide.values = std::vector<std::string>{"Set by a script"};
    // display comes with its own flag saying that it changed; the value 1 reads back as a hidden
    // widget.
    hide.display_changed = true;
    hide.display = 1;
    hide.read_only = true;
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RunJavaScript{{hide}}}));
    const forms::Field changed = field_named("text");
    EXPECT_EQ(changed.value, std::vector<std::string>{"Set by a script"});
    ASSERT_FALSE(changed.widgets.empty());
    EXPECT_TRUE(changed.widgets.front().hidden);
    EXPECT_TRUE(changed.read_only());

    ASSERT_TRUE(engine.undo(*id));
    EXPECT_FALSE(field_named("text").widgets.front().hidden);
    EXPECT_TRUE(field_named("text").value.empty());
}

}  // namespace
}  // namespace folionix::engine
