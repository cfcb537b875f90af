// Measurement edits through the session on a corpus file, the scale record the edits carry, and
// the bytes page renderers are given for comments stored without an appearance.
#include <gtest/gtest.h>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/measure/measurement_list.hpp"
#include "annot/measure/viewports.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/commands/measure_scale_record.hpp"
#include "session_fixtures.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

using annot::measure::Scale;

// A failed open is recorded as a test failure and gives id 0. EXPECT does not stop the caller,
// which goes on with that id.
std::uint64_t open_corpus(Engine& engine, const char* file) {
    auto id = engine.open_bytes(file, std::nullopt, testing::read_file(testing::kCorpus / file));
    EXPECT_TRUE(id);
    return id ? *id : 0;
}

// The id must belong to an open document that was parsed, as neither pointer is checked before it
// is dereferenced.
const cos::Document& document_of(const Engine& engine, std::uint64_t id) {
    return *engine.find(id)->document;
}

TEST(MeasureScaleRecord, KeepsEveryFigureOfTheScale) {
    // The three texts differ from each other, and so do the five numbers, so two fields swapped on
    // the way through the record would break the equality.
    const Scale scale{"ft", "sq ft", "1 in = 8 ft", 0.25, 0.5, 3, 7, 4};
    EXPECT_EQ(scale_of_record(scale_record(scale)), scale);
    const MeasureScale record = scale_record(scale);
    EXPECT_EQ(record.real_unit, "ft");
    EXPECT_EQ(record.number_format, "1 in = 8 ft");
}

TEST(MeasurementApply, AddsAMeasurementAndAViewportAsUndoableRevisions) {
    // GTEST_SKIP returns from the function it stands in, so this check belongs in the test body,
    // ahead of the first read of a corpus file.
    if (!testing::have_corpus())
        GTEST_SKIP() << "corpus missing";
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_corpus(engine, "annots/line.pdf");
    // Taken before any edit, as the size that the document must return to after both undos.
    const auto before = engine.save_rewritten(id);
    ASSERT_TRUE(before);

    // An inch is 72 points or 2.54 cm, so one point is 2.54 / 72 cm. The vertices below lie 172 -
    // 100 = 72 points apart, which must read as "2.54 cm".
    const Scale centimetres = *annot::measure::scale_from_points(2.54 / 72, "cm", 2);
    EditOp::AddMeasurement add;
    add.vertices = {{100, 100}, {172, 100}};
    add.scale = scale_record(centimetres);
    add.label = "door";
    add.author = "Ann";
    add.measure_kind = 0;
    ASSERT_TRUE(engine.apply_change(id, EditOp{add}));

    EditOp::SetMeasurementScale viewport;
    viewport.name = "plan";
    viewport.scale = scale_record(centimetres);
    viewport.area = Rect{300, 300, 0, 0};  // corners in either order
    ASSERT_TRUE(engine.apply_change(id, EditOp{viewport}));

    const cos::Document& doc = document_of(engine, id);
    const auto list = annot::measure::list_measurements(doc);
    ASSERT_EQ(list.saved.size(), 1u);
    EXPECT_EQ(list.saved[0].result.text, "2.54 cm");
    EXPECT_EQ(list.saved[0].label, "door");
    EXPECT_EQ(list.saved[0].scale, centimetres);
    // The point (10, 10) lies inside the viewport's 0 to 300 square, so its scale must come back
    // and not the 1 and "pt" passed in the call.
    EXPECT_EQ(annot::measure::scale_at_point(doc, 0, {10, 10}, 1, "pt"), centimetres);

    const auto saved = engine.save_rewritten(id);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));

    // Undo runs backwards: this one takes back the viewport, and the next one returns the name of
    // the measurement step. Both are needed before the sizes can match again.
    ASSERT_TRUE(engine.undo(id));
    EXPECT_EQ(engine.undo(id), "Measure distance");
    // Only the lengths of the two rewritten files are compared, not their bytes.
    EXPECT_EQ((*engine.save_rewritten(id))->bytes().size(), (*before)->bytes().size());
}

TEST(MeasurementApply, RefusalsLeaveTheDocumentAsItWas) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "corpus missing";
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_corpus(engine, "annots/line.pdf");
    const std::uint64_t revision = engine.find(id)->revision();

    EditOp::AddMeasurement area;
    // Three points on one line enclose no area, so kind 2 has nothing positive to measure.
    area.vertices = {{0, 0}, {1, 0}, {2, 0}};
    area.scale = scale_record(*annot::measure::scale_from_points(1, "pt", 2));
    area.measure_kind = 2;
    const auto flat = engine.apply_change(id, EditOp{area});
    ASSERT_FALSE(flat);
    EXPECT_EQ(flat.error().to_string(), "measurement must have a positive length or area");

    area.measure_kind = 3;
    EXPECT_FALSE(engine.apply_change(id, EditOp{area}));
    EditOp::AddMeasurement no_scale;  // a default record has no unit labels
    // These points are 50 apart, so the length is positive and the empty scale is what remains to
    // be refused.
    no_scale.vertices = {{0, 0}, {50, 0}};
    EXPECT_FALSE(engine.apply_change(id, EditOp{no_scale}));
    // Three refused edits must leave the revision number where it stood before the first.
    EXPECT_EQ(engine.find(id)->revision(), revision);
}

TEST(RenderBytes, CommentsWithoutAppearanceAreDrawnInACopyOnly) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "corpus missing";
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_corpus(engine, "annots/markup-no-ap.pdf");
    const OpenDocument& open = *engine.find(id);

    const auto drawn = open.render_bytes();
    ASSERT_TRUE(drawn);
    EXPECT_NE(*drawn, *open.current_bytes());
    EXPECT_EQ(open.render_bytes(), drawn) << "kept for the same state";

    // The drawn bytes are parsed afresh, so the appearances are counted in what a renderer would
    // receive and not in the session's objects.
    const auto reopened = cos::Document::open(*drawn, {});
    ASSERT_TRUE(reopened);
    const auto pages = annot::page_refs(*reopened);
    // The two counters run in opposite senses: comments that have an appearance in the copy, and
    // comments that lack one in the session. Each must reach the full number of annotations on the
    // first page.
    std::size_t with_appearance = 0, without_in_session = 0;
    const cos::Array annots = annot::page_annots(*reopened, (*pages)[0].number);
    for (const cos::Object& element : annots) {
        with_appearance +=
            annot::has_normal_appearance(*reopened, *reopened->resolve_dict(element));
    }
    const cos::Document& session_doc = *open.document;
    for (const cos::Object& element :
         annot::page_annots(session_doc, (*annot::page_refs(session_doc))[0].number)) {
        without_in_session +=
            !annot::has_normal_appearance(session_doc, *session_doc.resolve_dict(element));
    }
    EXPECT_EQ(with_appearance, annots.size());
    EXPECT_EQ(without_in_session, annots.size()) << "the edited document is not changed";
    // Asking for render bytes is no edit, so the document must not be marked as modified.
    EXPECT_FALSE(open.modified);
}

TEST(RenderBytes, NothingMissingGivesTheCurrentBytes) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "corpus missing";
    Engine engine = testing::fixed_clock_engine();
    const std::uint64_t id = open_corpus(engine, "annots/highlight-square-popup.pdf");
    // When no comment lacks an appearance there is nothing to draw, and the result must equal the
    // current bytes.
    EXPECT_EQ(*engine.find(id)->render_bytes(), *engine.find(id)->current_bytes());
}

}  // namespace
}  // namespace folionix::engine
