// The PDF/A dialog's actions on the current document: what they keep and what they say.
#include <gtest/gtest.h>

#include "support/corpus.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/pdfa_actions.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

// Returns the id of the opened document. On failure the test is marked failed but goes on, with 0
// as the id.
std::uint64_t open_corpus(App& app, const char* file) {
    auto opened = app.finish_open(
        file, cos::make_buffer(testing::corpus_bytes(file)), false);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error());
    return opened ? *opened : 0;
}

TEST(PdfaActions, ADocumentThatIsNotParsedStaysNotVerified) {
    App app;
    pdfa::verify(app, app.tool_records.pdfa);  // no tab: nothing happens
    EXPECT_FALSE(app.tool_records.pdfa.findings);
    const std::uint64_t id = app.install_document(*engine::Engine::open(
        app.engine.open_options(), "one.pdf", std::nullopt,
        cos::make_buffer(testing::one_page_pdf()), std::nullopt));
    // An empty report is put in place first, so that the last check shows verify clearing it; with
    // no report beforehand the check would hold even if verify did nothing.
    app.tool_records.pdfa.findings.emplace();
    // The engine's entry and the tab remain; just the parsed document is taken away.
    app.engine.find(id)->document.reset();
    pdfa::verify(app, app.tool_records.pdfa);
    EXPECT_FALSE(app.tool_records.pdfa.findings);
}

TEST(PdfaActions, ConvertingSaysWhatIsLeftAndIsOneUndoStepNamedAfterTheLevel) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const bool pdfa3 : {false, true}) {
        // A new app for each level, so the single undo step counted below can come from this
        // conversion alone.
        App app;
        const std::uint64_t id = open_corpus(app, "structure/minimal.pdf");
        app.tool_records.pdfa.level = pdfa3 ? pdfa::Level::A3b : pdfa::Level::A2b;
        ASSERT_TRUE(pdfa::convert(app, app.tool_records.pdfa));
        const engine::OpenDocument* doc = app.engine.find(id);
        ASSERT_EQ(doc->undo.size(), 1u);
        EXPECT_EQ(doc->undo.back().label, pdfa3 ? "Save as PDF/A-3b" : "Save as PDF/A-2b");
        ASSERT_TRUE(app.tool_records.pdfa.findings);
        // The expected message is built from the number of findings left, so the test does not
        // depend on how many the corpus file keeps. With 0 it says the document conforms, with 1
        // it uses the singular, and 3 would give "3 problems remain".
        const std::size_t left = app.tool_records.pdfa.findings->size();
        const std::string expected =
            left == 0 ? std::string("The document now conforms to ") + (pdfa3 ? "PDF/A-3b" : "PDF/A-2b") +
                            "; save it to keep the changes"
            : left == 1 ? std::string("Fixed what could be fixed; 1 problem remains")
                        : "Fixed what could be fixed; " + std::to_string(left) + " problems remain";
        EXPECT_EQ(app.status_text, expected);
    }
}

}  // namespace
}  // namespace folionix::ui
