// The dynamic XFA note speaks of a placeholder page only when one is shown: a form that asks to
// be rendered and was not laid out here, never one whose producer drew its pages.
#include <gtest/gtest.h>

#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "ui/window/page_view/info_bars_view.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(XfaPlaceholderNote, OnlyAFormLeftAsItsPlaceholderIsNoted) {
    FOLIONIX_REQUIRE_CORPUS();
    engine::Engine session;
    const auto id = session.open_bytes(
        "xfa-multi-page.pdf", std::nullopt,
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                            "forms/xfa-multi-page.pdf")));
    ASSERT_TRUE(id) << id.error().to_string();
    engine::OpenDocument& doc = *session.find(*id);
    ASSERT_EQ(doc.xfa_dynamic, true);  // no fields of its own
    EXPECT_NE(document_notes(doc).xfa_kind, 1) << "its five pages are drawn, not a placeholder";

    // The same form asking to be rendered, which this opening did not lay out: the pages shown
    // are the placeholder.
    cos::Document& document = *doc.document;
    const cos::ObjectId root = *document.trailer.get_reference("Root");
    cos::Dictionary catalog = *document.resolve_dict(cos::Object(root));
    catalog.set("NeedsRendering", cos::Object(true));
    document.replace_object(root.number, root.generation, std::move(catalog));
    EXPECT_EQ(document_notes(doc).xfa_kind, 1);
    doc.xfa_laid_out = true;
    EXPECT_NE(document_notes(doc).xfa_kind, 1);
}

}  // namespace
}  // namespace folionix::ui::canvas
