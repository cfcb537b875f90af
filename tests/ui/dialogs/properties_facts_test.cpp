#include "ui/dialogs/properties_facts.hpp"

#include <gtest/gtest.h>

#include "engine/session/engine.hpp"
#include "support/corpus.hpp"

namespace folionix::ui::dialogs {
namespace {

// The counts come from the report kept with the document: every terminal field (qpdf names
// three behind the five widgets), every comment on the page (four free-text notes and the
// attached file; the link and the widgets are no comments) and the attached file twice, as
// `pdfdetach -list` counts it: once in the embedded-file list, once as its comment.
TEST(PropertiesFacts, CountsAreTheInspectionReportsOwn) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string file = "forms/form-fields-and-annotations.pdf";
    engine::Engine engine;
    auto doc = engine::Engine::open(
        engine.open_options(), file, std::nullopt,
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / file)),
        std::nullopt);
    ASSERT_TRUE(doc.has_value());
    const DocumentFacts facts = read_document_facts(*doc);
    EXPECT_EQ(facts.form_fields, 3u);
    EXPECT_EQ(facts.comments, 5u);
    EXPECT_EQ(facts.layers, 0u);
    EXPECT_EQ(facts.attachments, 2u);
    EXPECT_EQ(facts.page_sizes.size(), 1u);
}

}  // namespace
}  // namespace folionix::ui::dialogs
