// Resizing, restyling and erasing corpus comments through the session: the untouched entries
// stay, qpdf accepts the saved file, and undo gives back the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/edit/ink_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

// Uses EXPECT and an early return because ASSERT works only in functions that return void. A
// failed save gives an empty result, and the test has already been marked as failed.
std::vector<std::uint8_t> saved_bytes(Engine& engine, std::uint64_t id) {
    const auto saved = engine.save_rewritten(id);
    EXPECT_TRUE(saved);
    if (!saved)
        return {};
    return {(*saved)->bytes().begin(), (*saved)->bytes().end()};
}

cos::Dictionary first_page_annotation(const Engine& engine, std::uint64_t id,
                                      std::uint64_t position) {
    // An entry that is no dictionary becomes an empty one, so comparisons fail with a message.
    const cos::Document& doc = *engine.find(id)->document;
    const auto pages = annot::page_refs(doc);
    const cos::Array annots = annot::page_annots(doc, (*pages)[0].number);
    return doc.resolve_dict(annots.at(position)).value_or(cos::Dictionary());
}

// A point on the first stroke of the drawing, for an eraser to hit.
Point point_on_drawing(const Engine& engine, std::uint64_t id, std::uint64_t position) {
    const cos::Document& doc = *engine.find(id)->document;
    const auto strokes = annot::read_ink_strokes(doc, first_page_annotation(engine, id, position));
    // Takes a stored point from the middle of the stroke, such as index 2 of 5, so an eraser
    // centred there is certain to touch it.
    const auto& stroke = strokes.at(0);
    const annot::Point p = stroke.at(stroke.size() / 2);
    return {p.x, p.y};
}

TEST(CommentReshape, CorpusEditsKeepOtherEntriesPassQpdfAndUndo) {
    FOLIONIX_REQUIRE_CORPUS();
    const bool qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
    struct Case {
        const char* file;
        std::uint64_t index;
        EditOp op;
        std::vector<std::string_view> touched;
    };
    const auto ref = [](std::uint64_t index) { return CommentRef{0, index}; };
    // Only the fields set here are meant to change. Colour may alter C, opacity CA, and width BS
    // or Border; the table below allows those keys and no other style entry.
    EditOp::RestyleComment red_wide;
    red_wide.comment = ref(1);
    red_wide.colour = Colour{1, 0, 0};
    red_wide.width = 3;
    red_wide.opacity = 0.5;
    EditOp::RestyleComment arrows;
    arrows.comment = ref(0);
    arrows.line_endings = std::vector<std::uint8_t>{4, 5};
    // The stamp's new box is given with its corners reversed, from x 300 down to 100, and must
    // still be accepted. AP is missing from its list, so the stamp has to keep the appearance it
    // came with, while the drawing and the square may get a new one.
    const std::vector<Case> cases = {
        {"annots/ink-multiple.pdf",
         1,
         {EditOp::ResizeComment{ref(1), Rect{100, 500, 300, 700}}},
         {"Rect", "InkList", "M", "AP"}},
        {"annots/ink-multiple.pdf", 1, {red_wide}, {"C", "CA", "BS", "Border", "M", "AP"}},
        {"annots/stamp-with-ap.pdf",
         0,
         {EditOp::ResizeComment{ref(0), Rect{300, 300, 100, 200}}},
         {"Rect", "M"}},
        {"annots/highlight-square-popup.pdf",
         2,
         {EditOp::ResizeComment{ref(2), Rect{100, 100, 250, 200}}},
         {"Rect", "RD", "M", "AP", "AS"}},
        {"annots/line.pdf", 0, {arrows}, {"LE", "Rect", "M", "AP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::string(kind_name(c.op.kind())));
        Engine engine = testing::fixed_clock_engine();
        const auto id =
            engine.open_bytes(c.file, std::nullopt, testing::read_file(testing::kCorpus / c.file));
        ASSERT_TRUE(id) << id.error().to_string();
        // A rewritten save rather than the corpus bytes, so that the save after the undo can match
        // it exactly.
        const auto original = saved_bytes(engine, *id);
        const cos::Dictionary before = first_page_annotation(engine, *id, c.index);
        const auto applied = engine.apply_change(*id, c.op);
        ASSERT_TRUE(applied) << applied.error().to_string();
        const cos::Dictionary after = first_page_annotation(engine, *id, c.index);
        EXPECT_NE(before, after);
        // Goes through the old entries, so keys that the edit adds are not reported.
        for (const auto& entry : before.entries()) {
            if (std::find(c.touched.begin(), c.touched.end(), entry.key) != c.touched.end())
                continue;
            const cos::Object* now = after.get(entry.key);
            ASSERT_TRUE(now) << entry.key << " was dropped";
            EXPECT_EQ(*now, entry.value) << entry.key << " was changed";
        }
        // Has to come before the undo, as it saves the edited document.
        if (qpdf) {
            EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(saved_bytes(engine, *id)));
        }
        ASSERT_TRUE(engine.undo(*id));
        EXPECT_EQ(saved_bytes(engine, *id), original);
    }
}

TEST(CommentReshape, ErasingACorpusDrawing) {
    FOLIONIX_REQUIRE_CORPUS();
    const char* file = "annots/ink-multiple.pdf";
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes(file, std::nullopt, testing::read_file(testing::kCorpus / file));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = saved_bytes(engine, *id);
    const cos::Dictionary before = first_page_annotation(engine, *id, 0);

    // A pass far from the drawing changes nothing.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::EraseInk{{{5, 5}}, {0, 0}, 2}}));
    // Compares the whole dictionary, so even the modification date must stay the same after a
    // miss.
    EXPECT_EQ(first_page_annotation(engine, *id, 0), before);

    const Point hit = point_on_drawing(engine, *id, 0);
    const auto applied = engine.apply_change(*id, EditOp{EditOp::EraseInk{{hit}, {0, 0}, 2}});
    ASSERT_TRUE(applied) << applied.error().to_string();
    const cos::Dictionary after = first_page_annotation(engine, *id, 0);
    // The drawing must survive with different strokes: one hit erases part of it and does not
    // delete the comment. NM and Border show that it is still the same annotation in the same
    // style.
    EXPECT_NE(after.get("InkList"), nullptr);
    EXPECT_NE(*after.get("InkList"), *before.get("InkList"));
    EXPECT_EQ(*after.get("NM"), *before.get("NM"));
    EXPECT_EQ(*after.get("Border"), *before.get("Border"));
    if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(saved_bytes(engine, *id)));
    }
    // The hit must be undoable. The loop then runs until undo reports that nothing is left.
    ASSERT_TRUE(engine.undo(*id));
    // The miss may or may not have made an undo step; undo to the start either way.
    while (engine.undo(*id)) {
    }
    EXPECT_EQ(saved_bytes(engine, *id), original);

    // The same point and comment were accepted above with a last value of 2, so the 0 alone causes
    // the refusal.
    const auto refused = engine.apply_change(*id, EditOp{EditOp::EraseInk{{hit}, {0, 0}, 0}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("invalid eraser path"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine
