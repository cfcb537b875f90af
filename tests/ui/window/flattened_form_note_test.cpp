// The notes bar after Flatten form fields speaks of what the document still is: a form whose
// fields were all baked in has no form note left, and a laid-out XFA form whose XFA went with
// them is no longer called one.
#include <gtest/gtest.h>

#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "ui/canvas/info_bars.hpp"
#include "ui/window/page_view/info_bars_view.hpp"

namespace folionix::ui::canvas {
namespace {

std::string notes_text(const engine::OpenDocument& doc) {
    const auto message = notes_message(document_notes(doc));
    return message ? message->text : std::string();
}

TEST(FlattenedFormNote, TheFormNoteCountsOnlyTheFieldsFlatteningKept) {
    FOLIONIX_REQUIRE_CORPUS();
    const struct {
        const char* file;
        const char* opened;
        const char* flattened;
    } cases[] = {
        // Four of its check boxes are off and have no appearance for that state: they stay.
        {"forms/sample-form-objstm.pdf", "This document contains 17 interactive form fields.",
         "This document contains 4 interactive form fields."},
        // Laid out here from its template; its widgets have no appearances of their own.
        {"forms/xfa-dynamic-designer.pdf",
         "Dynamic XFA form laid out from its template: 1 page, 10 fields.", ""},
    };
    for (const auto& c : cases) {
        engine::Engine session;
        const auto id = session.open_bytes(c.file, std::nullopt,
                                           cos::make_buffer(folionix::testing::read_file_bytes(
                                               folionix::testing::kCorpus / c.file)));
        ASSERT_TRUE(id) << c.file << ": " << id.error().to_string();
        EXPECT_EQ(notes_text(*session.find(*id)), c.opened) << c.file;
        const auto flattened =
            session.apply_change(*id, engine::EditOp{engine::EditOp::Flatten{false, true}});
        ASSERT_TRUE(flattened) << c.file << ": " << flattened.error().to_string();
        EXPECT_EQ(notes_text(*session.find(*id)), c.flattened) << c.file;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
