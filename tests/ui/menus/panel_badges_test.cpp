/*
 * Opens sample PDFs and checks which side-panel pages get a dot for the content found in them. The
 * flags are computed from a document, looked up by page, and kept in a memo that reads the
 * document again when its change counter moves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "ui/menus/panel_badges.hpp"

namespace folionix::ui::menus {
namespace {

// The engine is a local and is gone when this returns, so the document is moved out and used
// without it.
engine::OpenDocument open_corpus_file(const std::string& file) {
    engine::Engine engine;
    auto doc = engine::Engine::open(
        engine.open_options(), file, std::nullopt,
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / file)),
        std::nullopt);
    EXPECT_TRUE(doc.has_value()) << file;
    return std::move(*doc);
}

TEST(PanelBadges, EachPageCarriesADotOnlyWhenTheDocumentHasItsKindOfContent) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        PanelBadges badges;
    };
    // The flags are given by position, so reordering the members of PanelBadges would change what
    // these rows expect. The signed file sets two flags, and the empty braces in the last row
    // expect no dot.
    const Case cases[] = {
        // Fields, comments (a free-text note, an attached file) and that attached file.
        {"forms/form-fields-and-annotations.pdf", {true, false, true, false, true, false}},
        {"encrypted/R3-owner-master-empty-user.pdf", {false, true, false, false, false, false}},
        {"filters/scan-jbig2-jpx-linearized.pdf", {false, false, false, true, false, false}},
        {"signatures/pyhanko-two-fields-signed-twice.pdf",
         {false, false, true, false, false, true}},
        {"fonts/std14-helvetica-not-embedded.pdf", {}},
    };
    for (const Case& c : cases) {
        const engine::OpenDocument doc = open_corpus_file(c.file);
        const PanelBadges b = panel_badges(doc);
        EXPECT_EQ(b.comments, c.badges.comments) << c.file;
        EXPECT_EQ(b.bookmarks, c.badges.bookmarks) << c.file;
        EXPECT_EQ(b.fields, c.badges.fields) << c.file;
        EXPECT_EQ(b.layers, c.badges.layers) << c.file;
        EXPECT_EQ(b.attachments, c.badges.attachments) << c.file;
        EXPECT_EQ(b.signatures, c.badges.signatures) << c.file;
    }
}

TEST(PanelBadges, PagesWithoutADotNeverShowOneAndTheMemoFollowsTheRevision) {
    // With every flag set, a false answer below must come from the page and not from the document.
    const PanelBadges all{true, true, true, true, true, true};
    using enum settings::SidePanel;
    for (settings::SidePanel page : {Pages, Accessibility, Tags, Search, Compare})
        EXPECT_FALSE(badge_of(all, page)) << int(page);
    EXPECT_TRUE(badge_of(all, Layers));
    EXPECT_FALSE(badge_of(PanelBadges{}, Comments));

    FOLIONIX_REQUIRE_CORPUS();
    engine::OpenDocument doc = open_corpus_file("forms/form-fields-and-annotations.pdf");
    PanelBadgeMemo memo;
    // The first call fills the memo, which the next step then alters by hand.
    EXPECT_TRUE(memo.of(doc).fields);
    // The same revision is not read again: a stale answer shows the memo was used.
    memo.badges->fields = false;
    EXPECT_FALSE(memo.of(doc).fields);
    // Moves the revision on without touching the content, so the true that follows can only come
    // from a fresh reading replacing the altered flag.
    ++doc.change_counter;
    EXPECT_TRUE(memo.of(doc).fields);
}

}  // namespace
}  // namespace folionix::ui::menus
